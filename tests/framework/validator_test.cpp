/*
 * Checks the picture validator, which matches text against a pattern, and the validator base
 * class. IsValidInput() is the check while typing: it accepts unfinished text and may rewrite its
 * argument by changing case or adding literals, so tests pass it a copy. IsValid() is the final
 * check and wants a complete match, except that an empty field passes. Table-driven cases compare
 * both on the same input, and the later tests cover auto-fill, malformed pictures and the error
 * callback.
 */
#include "framework/validator.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Upper-cases a..z only and leaves bytes above 127 alone, whatever the locale; the validator is
// expected to do the same.
std::string AsciiUpper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

// The 255 values from 1 to 255. Zero is left out.
std::string EveryByte() {
  std::string s;
  for (int c = 1; c < 256; ++c) s += static_cast<char>(c);
  return s;
}

// The directory field's picture: any characters, letters in upper case,
// nothing ever refused and nothing ever filled in, with or without auto-fill.
TEST(PictureValidator, StarBangAcceptsEveryTextAndOnlyUpperCasesIt) {
  const std::string inputs[] = {
      "c:\\work",           "a", "Mixed Case 123", "..\\pal\\*.pal", std::string("\x81\x84\xE1 \xDB", 5), EveryByte(),
      std::string(255, 'z')};
  for (bool autoFill : {false, true}) {
    TPXPictureValidator v("*!", autoFill);
    ASSERT_EQ(v.status, vsOk);
    for (const std::string& input : inputs) {
      SCOPED_TRACE(input.substr(0, 20));
      // The result must not depend on suppressFill, because a picture without literals has nothing
      // to fill in.
      for (bool suppressFill : {false, true}) {
        std::string s = input;
        EXPECT_TRUE(v.IsValidInput(s, suppressFill));
        EXPECT_EQ(s, AsciiUpper(input));
      }
      EXPECT_TRUE(v.IsValid(input));
      std::string s = input;
      EXPECT_EQ(v.Picture(s, true), TPicResult::Complete);
      // The flag passed to Picture() is true here, and still the text may not grow.
      EXPECT_EQ(s.size(), input.size());
    }
    std::string empty;
    EXPECT_TRUE(v.IsValidInput(empty, false));
    EXPECT_EQ(empty, "");
    EXPECT_TRUE(v.IsValid(""));
  }
}

TEST(PictureValidator, StarBangUpperCasesEachPrefixAsItIsTyped) {
  TPXPictureValidator v("*!", false);
  std::string s;
  // Each turn feeds the already converted text back in with one new character, as an input line
  // would, so upper-casing must be stable when repeated.
  for (char c : std::string("c:\\work")) {
    s += c;
    ASSERT_TRUE(v.IsValidInput(s, false));
  }
  EXPECT_EQ(s, "C:\\WORK");
}

struct PictureCase {
  const char* picture;
  const char* input;
  bool acceptedWhileTyping;
  const char* shownAfter;  // the text after IsValidInput (when accepted)
  bool validAtTheEnd;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << '"' << c.picture << "\" on \"" << c.input << '"'; }

class PictureCases : public ::testing::TestWithParam<PictureCase> {};

// Runs one row of the table through both checks with auto-fill off, so the text can change only in
// case.
TEST_P(PictureCases, TypingAndAcceptingFollowThePicture) {
  const PictureCase& c = GetParam();
  TPXPictureValidator v(c.picture, false);
  ASSERT_EQ(v.status, vsOk);
  std::string s = c.input;
  EXPECT_EQ(v.IsValidInput(s, false), c.acceptedWhileTyping);
  // For refused input the row's shownAfter is ignored and the original text is expected, even if
  // earlier characters had matched.
  EXPECT_EQ(s, c.acceptedWhileTyping ? c.shownAfter : c.input) << "a refused text is left alone";
  // Uses the input as typed, not the rewritten s, so the final check must accept lower case by
  // itself: "ab1" is valid for "&&#".
  EXPECT_EQ(v.IsValid(c.input), c.validAtTheEnd);
}

// In these pictures # takes a digit, ? and & a letter, with & raising it to upper case, and @ any
// character. A star repeats what follows, a number after it fixes the count, [] is optional, {}
// groups, a comma separates alternatives and a semicolon makes the next character literal.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureCases,
    ::testing::Values(PictureCase{"###", "12", true, "12", false},  // a prefix is fine while typing
                      PictureCase{"###", "123", true, "123", true},
                      PictureCase{"###", "12a", false, "", false},   // a letter where a digit belongs
                      PictureCase{"###", "1234", false, "", false},  // longer than the picture
                      PictureCase{"&&#", "ab1", true, "AB1", true}, PictureCase{"??", "a1", false, "", false},
                      PictureCase{"@@", "!x", true, "!x", true}, PictureCase{"*#", "2024", true, "2024", true},
                      PictureCase{"*#", "20x4", false, "", false}, PictureCase{"*3#", "123", true, "123", true},
                      PictureCase{"*3#", "1234", false, "", false},
                      PictureCase{"[+]#", "+5", true, "+5", true},  // optional sign
                      PictureCase{"[+]#", "5", true, "5", true}, PictureCase{"[+]#", "-5", false, "", false},
                      PictureCase{"{AB,CD}#", "cd1", true, "CD1", true},  // literals take the picture's case
                      PictureCase{"{AB,CD}#", "ce", false, "", false},
                      PictureCase{";*#", "*5", true, "*5", true},  // an escaped star is a literal
                      PictureCase{";*#", "55", false, "", false},
                      PictureCase{"#,?", "x", true, "x", true},  // alternatives for the whole picture
                      PictureCase{"*{#,-}", "1-2--3", true, "1-2--3", true},
                      PictureCase{"", "a", false, "", false},    // an empty picture takes only nothing
                      PictureCase{"###", "", true, "", true}));  // an empty field is acceptable

TEST(PictureValidator, AutoFillAddsTheLiteralsThatMustComeNext) {
  TPXPictureValidator v("##/##/####", true);
  std::string s = "12";
  EXPECT_TRUE(v.IsValidInput(s, false));
  EXPECT_EQ(s, "12/");
  // The second slash is added in the same way, but then filling stops, since the next place needs
  // a digit that only the user can supply.
  s = "12/05";
  EXPECT_TRUE(v.IsValidInput(s, false));
  EXPECT_EQ(s, "12/05/");
  s = "12";
  EXPECT_TRUE(v.IsValidInput(s, true)) << "suppressed fill";
  EXPECT_EQ(s, "12");
  EXPECT_TRUE(v.IsValid("12/05/1994"));
  // A two-digit year is a fine prefix while typing, but the picture asks for four digits at the
  // end.
  EXPECT_FALSE(v.IsValid("12/05/94"));
}

TEST(PictureValidator, AutoFillStopsWhereThePathsDisagreeOrTheTextIsComplete) {
  struct Case {
    const char* picture;
    const char* input;
    const char* filled;
  };
  // After "1" the first picture could go on with / or -, so nothing is added. In the second the
  // text is already complete and the optional AB stays out. In the third both paths begin with A
  // and then part, giving "1A". In the last ABC is certain and filling stops at the digit.
  for (const Case c : {Case{"#{/,-}#", "1", "1"}, Case{"#[AB]", "1", "1"}, Case{"#{AB,AC}", "1", "1A"},
                       Case{"{#}ABC#", "9", "9ABC"}}) {
    SCOPED_TRACE(c.picture);
    TPXPictureValidator v(c.picture, true);
    std::string s = c.input;
    EXPECT_TRUE(v.IsValidInput(s, false));
    EXPECT_EQ(s, c.filled);
  }
}

TEST(PictureValidator, ABrokenPictureIsReportedAndAcceptsNothing) {
  // Unclosed, stray or mismatched brackets, a star or semicolon with nothing after it, a star
  // directly before a comma, and a repeat count of 1000.
  for (const char* picture : {"{#", "#]", "[#}", "*", "#;", "*,#", "*1000#", "}"}) {
    SCOPED_TRACE(picture);
    TPXPictureValidator v(picture, false);
    // The constructor does not fail on a bad picture; it records the error in status, and the
    // checks then refuse the input "1".
    EXPECT_EQ(v.status, vsSyntax);
    std::string s = "1";
    EXPECT_FALSE(v.IsValidInput(s, false));
    EXPECT_FALSE(v.IsValid("1"));
    EXPECT_EQ(v.Picture(s, false), TPicResult::Syntax);
  }
}

TEST(Validator, TheBaseAcceptsEverythingAndValidateCallsErrorOnlyOnRefusal) {
  class CountingValidator : public TPXPictureValidator {
   public:
    using TPXPictureValidator::TPXPictureValidator;
    // Only counts and never touches its argument, which is what lets the calls below pass a null
    // desktop.
    void Error(TDeskTop*) override { ++errors; }
    int errors = 0;
  };
  CountingValidator v("#", false);
  EXPECT_TRUE(v.Validate("4", nullptr));
  EXPECT_EQ(v.errors, 0);
  EXPECT_FALSE(v.Validate("x", nullptr));
  // Exactly one more call after the refusal, and none from the accepted "4" before it.
  EXPECT_EQ(v.errors, 1);

  TValidator base;
  std::string s = "anything";
  EXPECT_TRUE(base.IsValidInput(s, false));
  EXPECT_TRUE(base.Validate(s, nullptr));
}

}  // namespace
