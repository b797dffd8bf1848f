// Validators: what an input line may hold. IsValidInput is asked while the
// user types and may change the text (case, filled-in literals); IsValid is
// asked when the text is to be accepted; Error tells the user why not, in a
// message box on the desktop it is given.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDeskTop;

constexpr uint16_t vsOk = 0, vsSyntax = 1;
constexpr uint16_t voFill = 0x0001;

class TValidator {
 public:
  TValidator() = default;
  virtual ~TValidator() = default;
  TValidator(const TValidator&) = delete;
  TValidator& operator=(const TValidator&) = delete;

  virtual void Error(TDeskTop* deskTop);
  // suppressFill: the edit was not typing at the end, so nothing is filled in.
  virtual bool IsValidInput(std::string& s, bool suppressFill);
  virtual bool IsValid(const std::string& s);
  // IsValid, and Error when it fails.
  bool Validate(const std::string& s, TDeskTop* deskTop);

  uint16_t status = vsOk;  // vsSyntax: the validator itself is unusable
  uint16_t options = 0;
};

// How far a text matches a picture.
enum class TPicResult { Complete, Incomplete, Empty, Error, Syntax };

// A picture of what the text may be:
//   #  a digit            ?  a letter          &  a letter, made upper case
//   @  any character      !  any character, letters made upper case
//   ;x the character x itself
//   *t any number of t    *nt exactly n of t
//   {p} a group           [p] an optional part
//   a,b either a or b (inside a group, or for the whole picture)
// Any other character must appear as it is (letters in either case, and
// they are shown as the picture has them). With auto-fill, literal
// characters that must come next are filled in when the user types up to them.
class TPXPictureValidator : public TValidator {
 public:
  TPXPictureValidator(const std::string& picture, bool autoFill);
  ~TPXPictureValidator() override;

  void Error(TDeskTop* deskTop) override;
  bool IsValidInput(std::string& s, bool suppressFill) override;
  // Empty text or a text matching the whole picture.
  bool IsValid(const std::string& s) override;
  // Matches input against the picture, changing its case and, with
  // autoFill, filling in literals.
  virtual TPicResult Picture(std::string& input, bool autoFill);

  const std::string picture;

 private:
  struct Program;
  std::unique_ptr<Program> program_;
};
