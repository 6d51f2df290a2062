// The kind of terminal, from TERM and the terminfo entries (frame/platform/terminal/terminal_kind.h).
#include "frame/platform/terminal/terminal_kind.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace brivel {
namespace {

TEST(TerminalKind, FromTheEnvironment) {
  struct Case {
    const char* term;  // nullptr: unset
    TerminalKind kind;
  };
  // A name holding a path counts as Dumb even though it ends in "xterm"; the unset and the empty
  // TERM are separate rows.
  const Case cases[] = {{nullptr, TerminalKind::Dumb},
                        {"", TerminalKind::Dumb},
                        {"dumb", TerminalKind::Dumb},
                        {"no-such-terminal-here", TerminalKind::Dumb},
                        {"../x/xterm", TerminalKind::Dumb},
                        {"xterm", TerminalKind::Capable},
                        {"screen", TerminalKind::Capable}};
  const char* saved = std::getenv("TERM");
  // Copied before the loop, since setenv and unsetenv may invalidate the text getenv points to;
  // afterwards the pointer only tells set from unset.
  std::string savedTerm = saved ? saved : "";
  for (const Case& c : cases) {
    if (c.term)
      setenv("TERM", c.term, 1);
    else
      unsetenv("TERM");
    // EXPECT, not ASSERT: a failed row must not return before TERM is restored below.
    EXPECT_EQ(terminalKindFromEnvironment(), c.kind) << (c.term ? c.term : "(unset)");
  }
  if (saved)
    setenv("TERM", savedTerm.c_str(), 1);
  else
    unsetenv("TERM");
}

}  // namespace
}  // namespace brivel
