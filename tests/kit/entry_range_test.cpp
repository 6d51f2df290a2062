// The entries check that a number was typed, not its range: a number beyond the type wraps
// to its low bits without a word, and a program checks its own range by asking again.
#include <brivel/testing.h>

#include <gtest/gtest.h>

#include <brivel.h>

#include <cstdint>
#include <iostream>
#include <string>

namespace {

using brivel::testing::Session;

// The low 16 bits of a number, read as signed: what the PC's 16-bit integer holds.
std::int16_t low16(long long number) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(number)); }
// The low 32 bits, read as signed.
std::int32_t low32(long long number) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(number)); }

TEST(EntryRangeTest, ANumberBeyondTheTypeWrapsWithoutAMessage) {
  const long long typed[] = {40000, 70000, 65535, 32768, -32769, 3000000000LL, -2147483648LL};
  for (long long number : typed) {
    const std::string line = std::to_string(number) + "\n";
    SCOPED_TRACE(line);
    Session session;
    session.type(line).type(line);
    std::int16_t asInt = 0;
    std::int32_t asLong = 0;
    session.run([&] {
      brivel::startProgram();
      asInt = brivel::inputInt("i? ");
      asLong = brivel::inputLong("l? ");
    });
    EXPECT_EQ(asInt, low16(number));
    EXPECT_EQ(asLong, low32(number));
    EXPECT_EQ(session.screen(), "i? " + std::to_string(number) + "\nl? " + std::to_string(number));
    EXPECT_TRUE(session.tones().empty());  // no error beep either
  }
}

TEST(EntryRangeTest, TheReadmesRangeCheckAsksAgainUntilTheNumberIsInRange) {
  Session session;
  session.type("70000\n").type("-3\n").type("42\n");
  std::int32_t age = -1;
  session.run([&age] {
    brivel::startProgram();
    age = brivel::inputLong("Age (0 to 150)?  ");
    while (age < 0 || age > 150) {
      std::cout << "Between 0 and 150, please." << std::endl;
      age = brivel::inputLong("Age (0 to 150)?  ");
    }
  });
  EXPECT_EQ(age, 42);
  EXPECT_EQ(session.screen(),
            "Age (0 to 150)?  70000\nBetween 0 and 150, please.\n"
            "Age (0 to 150)?  -3\nBetween 0 and 150, please.\n"
            "Age (0 to 150)?  42");
}

}  // namespace
