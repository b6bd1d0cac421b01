// The help window's line store: stored (scrambled) lines, read by count and by index.
#pragma once

#include <span>
#include <string_view>

namespace bt {

class HelpLineStore {
  public:
    virtual ~HelpLineStore() = default;
    virtual int lineCount() const = 0;
    virtual std::string_view line(int index) const = 0;  // index 0 .. lineCount()-1
};

// The stored lines of the help text shipped with the program, generated at build time.
std::span<const std::string_view> shippedHelpLines();

class ShippedHelpStore final : public HelpLineStore {
  public:
    int lineCount() const override { return static_cast<int>(shippedHelpLines().size()); }
    std::string_view line(int index) const override {
        return shippedHelpLines()[static_cast<size_t>(index)];
    }
};

}  // namespace bt
