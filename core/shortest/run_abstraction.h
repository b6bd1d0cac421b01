// A sharper test that a position can never be solved: a search of a coarser game, in which only
// the runs of one colour count, each as "one block" or "two or more", and stacks have no top.
#pragma once

#include <cstdint>
#include <memory>

#include "packed_position.h"

namespace bt {

// Every move of the game is a move of the coarser game: a run that loses blocks may keep one
// or more (both are tried), and a stack's capacity is ignored. So when no line of the coarser
// game solves a position's picture, no line of the game solves the position.
//
// The coarser game still has many positions, so each question looks at a few of them at most.
// What it proves lasts: a group of pictures from which every way out has been followed without
// reaching a solved picture is lost, and is remembered as lost (and a picture from which a solved
// one was reached as open), so that later questions stop where earlier ones ended. All memory is
// taken by the constructor; a question allocates nothing.
class RunAbstraction {
  public:
    // `pictures`: the most pictures one question looks at; `rememberBits`: log2 of the
    // pictures remembered.
    explicit RunAbstraction(int pictures = 64, int rememberBits = 16);
    ~RunAbstraction();
    RunAbstraction(const RunAbstraction&) = delete;
    RunAbstraction& operator=(const RunAbstraction&) = delete;

    // True only when p can never be solved (false says nothing).
    bool provesLost(const PackedPosition& p);

    struct Picture;
    struct Key {
        uint64_t a = 0;
        uint64_t b = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

  private:
    enum class Known : uint8_t { nothing, lost, open };
    Known recall(const Key& k) const;
    void remember(const Key& k, Known what);
    int visit(const Key& k) const;  // the node of a picture this question has seen, or -1
    void add(const Picture& s, const Key& k);
    bool open();
    void leave();
    bool search(const Picture& root);

    struct Node;
    int pictures_;
    int rememberBits_;
    std::unique_ptr<Node[]> nodes_;
    std::unique_ptr<int[]> path_;
    std::unique_ptr<int[]> pending_;  // Tarjan's stack of nodes whose group is not closed yet
    struct Seen {
        Key key;
        uint32_t stamp = 0;
        int node = 0;
    };
    std::unique_ptr<Seen[]> seen_;
    int seenBits_ = 0;
    uint32_t stamp_ = 0;
    int count_ = 0;  // nodes of this question
    int depth_ = 0;  // of the path
    int pendingCount_ = 0;
    std::unique_ptr<Key[]> memory_;  // b's lowest bit: 1 lost, 0 open; a = 0: free
};

}  // namespace bt
