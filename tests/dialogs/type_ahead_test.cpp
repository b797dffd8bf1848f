#include "dialogs/type_ahead_list_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_dialog_fixture.h"

namespace file_dialog_test {
namespace {

// The list of C:\WORK under "*.PAL":
//   0 A.PAL  1 A1.PAL  2 AB.PAL  3 HIDDEN~1.PAL  4 PALETTE.PAL  5 PASTEL.PAL
//   6 PINK.PAL  7 SYS.PAL  8 PAINTS\  9 PLAIN\  10 SUB\  11 ..\ (the parent)
// shown in two columns of eight rows; an item's text starts one cell into its column.
constexpr int kPalette = 4, kPastel = 5, kPaints = 8, kPlain = 9;

// The state of the search after one key.
struct Step {
  int focused;
  int typed;
  std::string input;
  TPoint cursor;
  bool listHasFocus;
  bool operator==(const Step&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Step& s) {
  return out << "{focus " << s.focused << ", typed " << s.typed << ", input " << s.input << ", cursor " << s.cursor.x
             << "," << s.cursor.y << (s.listHasFocus ? "" : ", focus elsewhere") << "}";
}

class TypeAheadTest : public FileDialogTest {
 protected:
  // The load dialog, with the list focused on its first entry; the state is
  // taken at every wait, that is after every scripted key.
  void SetUp() override {
    FileDialogTest::SetUp();
    Open(NewLoadDialog());
    list = dialog->FileListBox;
    list->Select();
    list->FocusItem(0);
    onWait = [this] {
      steps.push_back(
          {list->focused, list->TypedCount, dialog->NameInput->Data(), list->cursor, dialog->current == list});
    };
  }
  // Runs the script; the states after each key (the first wait is before any).
  std::vector<Step> Steps() {
    Run();
    if (!steps.empty()) steps.erase(steps.begin());
    return steps;
  }
  // Where the text cursor stands typed characters into an item's text.
  static TPoint At(int item, int typed) { return {(item / 8) * 16 + 1 + typed, item % 8}; }

  TFileListBox* list = nullptr;
  std::vector<Step> steps;
};

TEST_F(TypeAheadTest, LettersBackspaceAndADotNarrowTheSearchAndMoveTheCursor) {
  Type("pas");
  Key(kbBack);
  Key(kbBack);
  Type("n");  // no file starts with PN: nothing changes, and the label N does not get it
  Type("al.p");
  const std::vector<Step> expected = {
      {kPalette, 1, "PALETTE.PAL", At(kPalette, 1), true},
      {kPalette, 2, "PALETTE.PAL", At(kPalette, 2), true},
      {kPastel, 3, "PASTEL.PAL", At(kPastel, 3), true},
      {kPalette, 2, "PALETTE.PAL", At(kPalette, 2), true},  // back to PA: the first of them
      {kPalette, 1, "PALETTE.PAL", At(kPalette, 1), true},
      {kPalette, 1, "PALETTE.PAL", At(kPalette, 1), true},
      {kPalette, 2, "PALETTE.PAL", At(kPalette, 2), true},
      {kPalette, 3, "PALETTE.PAL", At(kPalette, 3), true},
      {kPalette, 8, "PALETTE.PAL", At(kPalette, 8), true},  // behind the dot
      {kPalette, 9, "PALETTE.PAL", At(kPalette, 9), true},
  };
  EXPECT_EQ(Steps(), expected);
}

TEST_F(TypeAheadTest, ShiftAtTheFirstCharacterSearchesAmongTheDirectories) {
  for (uint8_t shift : {kbLeftShift, kbRightShift}) {
    steps.clear();
    list->ScanDirectory("C:\\WORK\\*.PAL");  // a new list: a new search
    Key('P', shift);
    Type("l");  // the rest of the text may come without Shift
    Key(kbBack);
    const std::vector<Step> expected = {
        {kPaints, 1, "PAINTS\\*.PAL", At(kPaints, 1), true},
        {kPlain, 2, "PLAIN\\*.PAL", At(kPlain, 2), true},
        {kPaints, 1, "PAINTS\\*.PAL", At(kPaints, 1), true},
    };
    EXPECT_EQ(Steps(), expected) << "shift " << int(shift);
  }
}

TEST_F(TypeAheadTest, MovingTheFocusByOtherMeansStartsTheSearchAfresh) {
  Type("p");
  Key(kbDown);
  Type("i");  // alone, I matches no file; after the P typed before Down it would find PINK
  const std::vector<Step> expected = {
      {kPalette, 1, "PALETTE.PAL", At(kPalette, 1), true},
      {kPastel, 0, "PASTEL.PAL", At(kPastel, 0), true},
      {kPastel, 0, "PASTEL.PAL", At(kPastel, 0), true},
  };
  EXPECT_EQ(Steps(), expected);
}

}  // namespace
}  // namespace file_dialog_test
