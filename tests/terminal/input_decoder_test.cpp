/*
 * Feeds raw terminal bytes to an InputDecoder, turns the items it queues into short strings and
 * compares those with the expected ones. One table pairs byte strings with the single key they
 * stand for, another with a list of items, and both are run whole, byte by byte and cut in two.
 * The other tests cover the observer, the timeouts, bracketed paste, letters with the eighth bit
 * set and the length limits. Time is an argument of Feed and Expire, so nothing sleeps: a test
 * feeds bytes at a chosen moment, may call Expire at a later one, and then drains the queue.
 */
#include "terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "terminal/key_codes.h"
#include "terminal/key_mapping.h"

namespace term {
namespace {

using std::chrono::milliseconds;

// Times in the tests are offsets from this fixed moment, so results do not depend on the real
// clock. The hour keeps it apart from a default-constructed time point.
const Clock::time_point kT0 = Clock::time_point{} + std::chrono::hours(1);
// Bits of the shift state, ORed where several modifiers are held, as in C | S for Ctrl+Shift.
constexpr uint8_t S = kbLeftShift, C = kbCtrlShift, A = kbAltShift;

// The width is a minimum padded with zeros: 0x82 at width 4 gives "0082". The buffer holds the
// eight digits of a 32-bit value with room to spare; the callers here ask for 2 or 4.
std::string Hex(unsigned value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", width, value);
  return buf;
}

// Items as text, so a failing comparison shows what came out.
std::string Describe(const InputItem& item) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point here
  // when a kind is added.
  switch (item.kind) {
    case InputItem::Kind::Key:
      // The prefix makes a pasted character differ from a typed one with the same code. The
      // eightBitAlt flag is not part of the text, so tests of it must read the item itself.
      return std::string(item.pasted ? "pasted " : "") + "key " + Hex(item.key.code, 4) + "/" +
             Hex(item.key.shiftState, 2);
    case InputItem::Kind::Mouse: {
      // Indexed by the numeric value of the action, so the order here must match the order of the
      // enumerators, and a new action needs a new entry.
      static const char* const kActions[] = {"press", "release", "move", "wheelup", "wheeldown"};
      const MouseReport& m = item.mouse;
      return std::string("mouse ") + kActions[static_cast<int>(m.action)] + " b" + std::to_string(m.button) + " " +
             std::to_string(m.x) + "," + std::to_string(m.y) + "/" + Hex(m.shiftState, 2);
    }
    // The prefix tells the reply kinds apart, since their texts can look alike: "da 1;2" and "mode
    // 2004;1" both carry bare parameters.
    case InputItem::Kind::OscReply: return "osc " + item.text;
    case InputItem::Kind::DeviceAttributes: return "da " + item.text;
    case InputItem::Kind::ModeReport: return "mode " + item.text;
    case InputItem::Kind::StatusReport: return "status " + item.text;
  }
  // Reached only when the kind matches none of the cases above.
  return "?";
}

// Builds what Describe prints for a typed key, so the two formats must change together.
// Key(0x1E61) gives "key 1E61/00".
std::string Key(uint16_t code, uint8_t state = 0) { return "key " + Hex(code, 4) + "/" + Hex(state, 2); }
// The shift state is fixed at 0: a pasted 'A' is expected as 1E41/00, whereas a typed one is 1E41
// with Shift.
std::string Pasted(uint16_t code) { return "pasted " + Key(code); }
// The mouse counterpart of Key, tied to Describe in the same way. Cells count from 0, so a report
// of column 10, row 5 is expected as 9,4. Button -1 means that the report names no button, as for
// the wheel or an X10 release.
std::string Mouse(const char* action, int button, int x, int y, uint8_t state = 0) {
  return std::string("mouse ") + action + " b" + std::to_string(button) + " " + std::to_string(x) + "," +
         std::to_string(y) + "/" + Hex(state, 2);
}

// Drains the queue, so a second call returns only what was decoded since the first. Bytes still
// waiting for the rest of their sequence do not show up here; tests look at Deadline for those.
std::vector<std::string> Collect(InputDecoder& decoder) {
  std::vector<std::string> out;
  // One item serves every call of Next, so a field that Next failed to set would carry over from
  // the previous item and show up in the comparison.
  InputItem item;
  while (decoder.Next(item)) out.push_back(Describe(item));
  return out;
}

// Feeds `bytes` in the given pieces, all at one moment.
std::vector<std::string> FeedPieces(const std::vector<std::string>& pieces, bool* pendingLeft = nullptr) {
  // A fresh decoder for each call keeps half sequences of one case from leaking into the next.
  InputDecoder decoder;
  // With the same time for every piece no timeout can pass between them, so the result depends
  // only on the bytes and on where they are cut.
  for (const std::string& piece : pieces) decoder.Feed(piece, kT0);
  // A deadline exists while the decoder holds something unfinished. Expire is never called here,
  // so a case must complete by its bytes alone.
  if (pendingLeft) *pendingLeft = decoder.Deadline().has_value();
  return Collect(decoder);
}

// One byte string that must give exactly one typed key. The bytes are built from a literal without
// a length, so a NUL inside one would cut it short.
struct KeyCase {
  const char* what;
  std::string bytes;
  // Scan code in the high byte, character in the low one: 0x1E61 is key 1Eh with 'a' (61h).
  // Characters beyond ASCII are expected with scan code 0, such as 0x0082, and Alt+F4 has no
  // character, 0x6B00.
  uint16_t code;
  uint8_t state;
};

// Built on the first call and then shared by the tests that loop over it, so they must not depend
// on changing it. The label in each entry is what a failure prints.
const std::vector<KeyCase>& KeyCases() {
  // Some literals are split after "\x1b" because a hex escape swallows every hex digit that
  // follows: "\x1ba" would be one escape, not ESC and 'a'. In xterm's modifier parameter, 1 is
  // added to a sum of Shift 1, Alt 2, Ctrl 4 and Meta 8, so 6 is Ctrl+Shift and 9 is Meta. In the
  // rxvt forms the final byte carries the modifier: 25~ is already Shift+F3, and 25^ adds Ctrl to
  // it.
  static const std::vector<KeyCase> cases = {
      // Characters with the scan code of their key
      {"a", "a", 0x1E61, 0},
      {"A", "A", 0x1E41, S},
      {"1", "1", 0x0231, 0},
      {"0", "0", 0x0B30, 0},
      {"space", " ", 0x3920, 0},
      {"!", "!", 0x0221, S},
      {"@", "@", 0x0340, S},
      {":", ":", 0x273A, S},
      {";", ";", 0x273B, 0},
      {"?", "?", 0x353F, S},
      {"backslash", "\\", 0x2B5C, 0},
      {"~", "~", 0x297E, S},
      {"=", "=", 0x0D3D, 0},
      {"z", "z", 0x2C7A, 0},
      // Control bytes
      {"Ctrl+A", "\x01", kbCtrlA, C},
      {"Ctrl+E", "\x05", kbCtrlE, C},
      {"Ctrl+S", "\x13", kbCtrlS, C},
      {"Ctrl+X", "\x18", kbCtrlX, C},
      {"Ctrl+Z", "\x1a", 0x2C1A, C},
      {"Tab", "\t", kbTab, 0},
      {"Enter CR", "\r", kbEnter, 0},
      {"Enter LF", "\n", kbEnter, 0},
      {"Backspace DEL", "\x7f", kbBack, 0},
      {"Backspace BS", "\x08", kbBack, 0},
      // Alt as an ESC prefix
      {"Alt+x", "\x1bx", kbAltX, A},
      {"Alt+X", "\x1bX", kbAltX, A | S},
      {"Alt+a",
       "\x1b"
       "a",
       kbAltA, A},
      {"Alt+1",
       "\x1b"
       "1",
       kbAlt1, A},
      {"Alt+9",
       "\x1b"
       "9",
       kbAlt9, A},
      {"Alt+0",
       "\x1b"
       "0",
       kbAlt0, A},
      {"Alt+-", "\x1b-", kbAltMinus, A},
      {"Alt+space", "\x1b ", kbAltSpace, A},
      {"Alt+Backspace", "\x1b\x7f", kbAltBack, A},
      {"Ctrl+Alt+A", "\x1b\x01", kbCtrlA, C | A},
      // Shift+Tab
      {"Shift+Tab CSI Z", "\x1b[Z", kbShiftTab, S},
      {"Shift+Tab console", "\x1b\t", kbShiftTab, S},
      // Cursor keys, every form
      {"Up CSI", "\x1b[A", kbUp, 0},
      {"Down CSI", "\x1b[B", kbDown, 0},
      {"Right CSI", "\x1b[C", kbRight, 0},
      {"Left CSI", "\x1b[D", kbLeft, 0},
      {"Up SS3", "\x1bOA", kbUp, 0},
      {"Left SS3", "\x1bOD", kbLeft, 0},
      {"Home CSI H", "\x1b[H", kbHome, 0},
      {"End CSI F", "\x1b[F", kbEnd, 0},
      {"Home SS3", "\x1bOH", kbHome, 0},
      {"End SS3", "\x1bOF", kbEnd, 0},
      {"Home 1~", "\x1b[1~", kbHome, 0},
      {"End 4~", "\x1b[4~", kbEnd, 0},
      {"Home 7~", "\x1b[7~", kbHome, 0},
      {"End 8~", "\x1b[8~", kbEnd, 0},
      {"Ins", "\x1b[2~", kbIns, 0},
      {"Del", "\x1b[3~", kbDel, 0},
      {"PgUp", "\x1b[5~", kbPgUp, 0},
      {"PgDn", "\x1b[6~", kbPgDn, 0},
      // xterm modifier parameters
      {"Shift+Up", "\x1b[1;2A", kbUp, S},
      {"Ctrl+Up", "\x1b[1;5A", kbCtrlUp, C},
      {"Ctrl+Down", "\x1b[1;5B", kbCtrlDown, C},
      {"Alt+Up", "\x1b[1;3A", kbUp, A},
      {"Ctrl+Left", "\x1b[1;5D", kbCtrlLeft, C},
      {"Ctrl+Shift+Right", "\x1b[1;6C", kbCtrlRight, C | S},
      {"Shift+Home", "\x1b[1;2H", kbHome, S},
      {"Ctrl+Home", "\x1b[1;5H", kbCtrlHome, C},
      {"Ctrl+End", "\x1b[1;5F", kbCtrlEnd, C},
      {"Ctrl+PgUp", "\x1b[5;5~", kbCtrlPgUp, C},
      {"Ctrl+PgDn", "\x1b[6;5~", kbCtrlPgDn, C},
      {"Shift+PgDn", "\x1b[6;2~", kbPgDn, S},
      {"Shift+Ins", "\x1b[2;2~", kbShiftIns, S},
      {"Ctrl+Ins", "\x1b[2;5~", kbCtrlIns, C},
      {"Alt+Ins", "\x1b[2;3~", kbIns, A},
      {"Shift+Del", "\x1b[3;2~", kbShiftDel, S},
      {"Ctrl+Del", "\x1b[3;5~", kbCtrlDel, C},
      {"Meta counts as Alt", "\x1b[1;9A", kbUp, A},
      // Function keys
      {"F1", "\x1bOP", kbF1, 0},
      {"F2", "\x1bOQ", kbF2, 0},
      {"F3", "\x1bOR", kbF3, 0},
      {"F4", "\x1bOS", kbF4, 0},
      {"F5", "\x1b[15~", kbF5, 0},
      {"F6", "\x1b[17~", kbF6, 0},
      {"F7", "\x1b[18~", kbF7, 0},
      {"F8", "\x1b[19~", kbF8, 0},
      {"F9", "\x1b[20~", kbF9, 0},
      {"F10", "\x1b[21~", kbF10, 0},
      {"F11", "\x1b[23~", kbF11, 0},
      {"F12", "\x1b[24~", kbF12, 0},
      {"Shift+F1", "\x1b[1;2P", kbShiftF1, S},
      {"Ctrl+F1", "\x1b[1;5P", kbCtrlF1, C},
      {"Alt+F1", "\x1b[1;3P", kbAltF1, A},
      {"Alt+F4", "\x1b[1;3S", 0x6B00, A},
      {"Shift+F5", "\x1b[15;2~", 0x5800, S},
      {"Ctrl+F5", "\x1b[15;5~", 0x6200, C},
      {"Shift+F10", "\x1b[21;2~", kbShiftF10, S},
      {"Alt+F10", "\x1b[21;3~", kbAltF10, A},
      {"Ctrl+F11", "\x1b[23;5~", kbCtrlF11, C},
      {"Alt+F12", "\x1b[24;3~", kbAltF12, A},
      {"Ctrl+Shift+F12", "\x1b[24;6~", kbCtrlF12, C | S},
      {"Shift+F1 old SS3", "\x1bO2P", kbShiftF1, S},
      {"Ctrl+Up old SS3", "\x1bO5A", kbCtrlUp, C},
      // Keypad in application mode
      {"keypad Enter", "\x1bOM", kbEnter, 0},
      {"keypad 0", "\x1bOp", 0x0B30, 0},
      {"keypad *", "\x1bOj", 0x092A, 0},
      // rxvt
      {"rxvt F1", "\x1b[11~", kbF1, 0},
      {"rxvt F4", "\x1b[14~", kbF4, 0},
      {"rxvt Ctrl+F1", "\x1b[11^", kbCtrlF1, C},
      {"rxvt Ctrl+F5", "\x1b[15^", 0x6200, C},
      {"rxvt Shift+F3", "\x1b[25~", 0x5600, S},
      {"rxvt Shift+F5", "\x1b[28~", 0x5800, S},
      {"rxvt Shift+F10", "\x1b[34~", kbShiftF10, S},
      {"rxvt Shift+F11", "\x1b[23$", kbShiftF11, S},
      {"rxvt Ctrl+F12", "\x1b[24^", kbCtrlF12, C},
      {"rxvt Ctrl+Shift+F3", "\x1b[25^", 0x6000, C | S},
      {"rxvt Shift+Home", "\x1b[7$", kbHome, S},
      {"rxvt Ctrl+End", "\x1b[8^", kbCtrlEnd, C},
      {"rxvt Shift+Ins", "\x1b[2$", kbShiftIns, S},
      {"rxvt Shift+Del", "\x1b[3$", kbShiftDel, S},
      {"rxvt Ctrl+Del", "\x1b[3^", kbCtrlDel, C},
      {"rxvt Ctrl+Shift+Del", "\x1b[3@", kbCtrlDel, C | S},
      {"rxvt Ctrl+PgUp", "\x1b[5^", kbCtrlPgUp, C},
      {"rxvt Shift+Up", "\x1b[a", kbUp, S},
      {"rxvt Shift+Left", "\x1b[d", kbLeft, S},
      {"rxvt Ctrl+Up", "\x1bOa", kbCtrlUp, C},
      {"rxvt Ctrl+Right", "\x1bOc", kbCtrlRight, C},
      {"rxvt Ctrl+Left", "\x1bOd", kbCtrlLeft, C},
      {"rxvt Alt+Up", "\x1b\x1b[A", kbUp, A},
      {"rxvt Alt+F1", "\x1b\x1b[11~", kbAltF1, A},
      {"rxvt Ctrl+Alt+Left", "\x1b\x1bOd", kbCtrlLeft, C | A},
      {"rxvt Alt+Shift+Tab", "\x1b\x1b[Z", kbShiftTab, S | A},
      // Linux console
      {"console F1", "\x1b[[A", kbF1, 0},
      {"console F3", "\x1b[[C", kbF3, 0},
      {"console F5", "\x1b[[E", kbF5, 0},
      // UTF-8 to code page 437
      {"e acute", "\xc3\xa9", 0x0082, 0},
      {"E acute", "\xc3\x89", 0x0090, S},
      {"u umlaut", "\xc3\xbc", 0x0081, 0},
      {"sharp s", "\xc3\x9f", 0x00E1, 0},
      {"pound", "\xc2\xa3", 0x009C, 0},
      {"light shade", "\xe2\x96\x91", 0x00B0, 0},
  };
  return cases;
}

TEST(InputDecoderKeys, EachSequenceGivesItsKeyAndNothingPending) {
  for (const KeyCase& c : KeyCases()) {
    // Starts as true so that the check below passes only if FeedPieces really reported that
    // nothing is left.
    bool pending = true;
    // Comparing with a list of one also catches extra items, such as an Esc followed by stray
    // letters.
    EXPECT_EQ(FeedPieces({c.bytes}, &pending), std::vector<std::string>{Key(c.code, c.state)}) << c.what;
    EXPECT_FALSE(pending) << c.what;
  }
}

// Sequences that are not keys, or give several items, or none.
struct SequenceCase {
  const char* what;
  std::string bytes;
  // In the format of Describe and in the order of arrival. An empty list means that the bytes are
  // consumed and produce nothing.
  std::vector<std::string> expected;
};

// SGR button numbers are sums: 18 is Ctrl (16) plus the right button (2), and 35 is motion (32)
// plus 3 for no button. X10 adds 32 to each value and counts cells from 1, so bytes 20h 2Ah 25h
// are button 0 at column 42-33=9, row 37-33=4. A byte of FFh gives row 255-33=222, so these bytes
// must be read unsigned and not as UTF-8.
const std::vector<SequenceCase>& SequenceCases() {
  // What a cut sequence yields depends on how far it got. ESC [ alone can still be Alt+[, so it
  // becomes that key, but ESC [1;5 can be no key and is dropped. An OSC with text in it ends as a
  // reply, while a bare ESC ] is Alt+]. The byte that did the cutting is then decoded on its own
  // account.
  static const std::vector<SequenceCase> cases = {
      // SGR mouse with button-event tracking
      {"SGR left press", "\x1b[<0;10;5M", {Mouse("press", 0, 9, 4)}},
      {"SGR drag", "\x1b[<32;12;5M", {Mouse("move", 0, 11, 4)}},
      {"SGR left release", "\x1b[<0;15;6m", {Mouse("release", 0, 14, 5)}},
      {"SGR middle release", "\x1b[<1;80;25m", {Mouse("release", 1, 79, 24)}},
      {"SGR right press", "\x1b[<2;80;25M", {Mouse("press", 2, 79, 24)}},
      {"SGR wheel up", "\x1b[<64;80;25M", {Mouse("wheelup", -1, 79, 24)}},
      {"SGR wheel down", "\x1b[<65;80;25M", {Mouse("wheeldown", -1, 79, 24)}},
      {"SGR Shift+press", "\x1b[<4;1;1M", {Mouse("press", 0, 0, 0, S)}},
      {"SGR Alt+press", "\x1b[<8;80;25M", {Mouse("press", 0, 79, 24, A)}},
      {"SGR Ctrl+right press", "\x1b[<18;3;3M", {Mouse("press", 2, 2, 2, C)}},
      {"SGR move without button", "\x1b[<35;3;4M", {Mouse("move", -1, 2, 3)}},
      {"SGR far cell", "\x1b[<0;300;120M", {Mouse("press", 0, 299, 119)}},
      {"SGR tilt ignored", "\x1b[<66;1;1M", {}},
      {"SGR missing field ignored", "\x1b[<0;5M", {}},
      // Legacy X10 mouse, raw bytes
      {"X10 press", "\x1b[M\x20\x2a\x25", {Mouse("press", 0, 9, 4)}},
      {"X10 release", "\x1b[M#/&", {Mouse("release", -1, 14, 5)}},
      {"X10 wheel up", "\x1b[M`p9", {Mouse("wheelup", -1, 79, 24)}},
      {"X10 wheel down", "\x1b[Map9", {Mouse("wheeldown", -1, 79, 24)}},
      {"X10 Alt+press", "\x1b[M(p9", {Mouse("press", 0, 79, 24, A)}},
      {"X10 Alt+release", "\x1b[M+p9", {Mouse("release", -1, 79, 24, A)}},
      {"X10 bytes above 7F", "\x1b[M\x20\xc8\xff", {Mouse("press", 0, 167, 222)}},
      // Replies to our queries
      {"OSC 4 reply BEL", "\x1b]4;1;rgb:cdcd/0000/0000\x07", {"osc 4;1;rgb:cdcd/0000/0000"}},
      {"OSC 4 reply ST", "\x1b]4;9;rgb:ffff/0000/0000\x1b\\", {"osc 4;9;rgb:ffff/0000/0000"}},
      {"OSC 4 reply without index", "\x1b]4;rgb:1212/3434/5656\x07", {"osc 4;rgb:1212/3434/5656"}},
      {"DA1 xterm", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", {"da 64;1;2;6;9;15;16;17;18;21;22;28"}},
      {"DA1 tmux", "\x1b[?1;2c", {"da 1;2"}},
      {"DA1 console", "\x1b[?6c", {"da 6"}},
      {"mode report", "\x1b[?2004;1$y", {"mode 2004;1"}},
      {"status report", "\x1b[0n", {"status 0"}},
      // urxvt ends its replies with a bare ESC; what follows is the next
      // reply or a key of its own, not Alt+key.
      {"reply ended by a bare ESC, then a key",
       "\x1b]4;9;rgb:ffff/0000/0000\x1bx",
       {"osc 4;9;rgb:ffff/0000/0000", Key(0x2D78)}},
      {"reply ended by a bare ESC, then DA1",
       "\x1b]4;1;rgb:cdcd/0000/0000\x1b\x1b[?1;2c",
       {"osc 4;1;rgb:cdcd/0000/0000", "da 1;2"}},
      {"reply ended by the next one",
       "\x1b]4;6;rgb:00/cd/cd\x1b]4;8;rgb:7f/7f/7f\x07",
       {"osc 4;6;rgb:00/cd/cd", "osc 4;8;rgb:7f/7f/7f"}},
      // Consumed whole and dropped
      {"focus in", "\x1b[I", {}},
      {"focus out", "\x1b[O", {}},
      {"keypad 5", "\x1b[E", {}},
      {"console keypad 5", "\x1b[G", {}},
      {"secondary DA", "\x1b[>41;379;0c", {}},
      {"mode report without its state", "\x1b[?2004$y", {"mode 2004"}},
      {"mode report of an ANSI mode", "\x1b[4;1$y", {}},
      {"unknown ~ key", "\x1b[99~", {}},
      {"unknown final", "\x1b[1;2;3x", {}},
      {"sub-parameters", "\x1b[1:2A", {}},
      {"paste end outside a paste", "\x1b[201~", {}},
      {"unknown SS3", "\x1bOz", {}},
      // Bracketed paste: text, never keys
      {"paste", "\x1b[200~aB!\x1b[201~", {Pasted(0x1E61), Pasted(0x3042), Pasted(0x0221)}},
      {"paste with ESC inside",
       "\x1b[200~a\x1b[Ab\x1b\x1b[201~c",
       {Pasted(0x1E61), Pasted(0x1A5B), Pasted(0x1E41), Pasted(0x3062), Key(0x2E63)}},
      {"paste drops line breaks and tabs", "\x1b[200~x\r\n\ty\x1b[201~", {Pasted(0x2D78), Pasted(0x1579)}},
      {"paste of UTF-8", "\x1b[200~\xc3\xa9\x1b[201~", {Pasted(0x0082)}},
      {"paste then a key", "\x1b[200~\x1b[201~\x1b[A", {Key(kbUp)}},
      // UTF-8 that code page 437 lacks, or that is broken
      {"euro dropped", "\xe2\x82\xac", {}},
      {"emoji dropped", "\xf0\x9f\x98\x80", {}},
      {"smiley glyph is no control code", "\xe2\x98\xba", {}},
      {"stray continuation byte",
       "\x80"
       "a",
       {Key(0x1E61)}},
      {"broken character keeps the next byte",
       "\xc3"
       "a",
       {Key(0x1E61)}},
      {"overlong encoding", "\xe0\x80\x80", {}},
      {"surrogate", "\xed\xa0\x80", {}},
      {"ESC before UTF-8", "\x1b\xc3\xa9", {Key(kbEsc), Key(0x0082)}},
      // Sequences cut short by a byte that cannot be in them
      {"CSI cut by ESC", "\x1b[1;5\x1b[A", {Key(kbUp)}},
      {"CSI cut by a control byte", "\x1b[\x01", {Key(0x1A00, A), Key(kbCtrlA, C)}},
      {"SS3 cut by ESC", "\x1bO\x1b[B", {Key(0x1800, A | S), Key(kbDown)}},
      {"OSC cut by ESC", "\x1b]4;1;rgb\x1b[C", {"osc 4;1;rgb", Key(kbRight)}},
      {"Alt+] then Alt+x", "\x1b]\x1bx", {Key(0x1B00, A), Key(kbAltX, A)}},
      {"Esc then Alt+x", "\x1b\x1bx", {Key(kbEsc), Key(kbAltX, A)}},
      {"Esc then a mouse report", "\x1b\x1b[<0;1;1M", {Key(kbEsc), Mouse("press", 0, 0, 0)}},
      {"Esc then a reply", "\x1b\x1b]4;1;x\x07", {Key(kbEsc), "osc 4;1;x"}},
      // Start-up: keys before, between and after the palette replies
      {"keys among replies",
       "q\x1b]4;1;rgb:cdcd/0000/0000\x07w\x1b]4;rgb:1212/3434/5656\x1b\\\x1b[Ae\x1b[?1;2c\x1b[<0;2;3Mr",
       {Key(0x1071), "osc 4;1;rgb:cdcd/0000/0000", Key(0x1177), "osc 4;rgb:1212/3434/5656", Key(kbUp), Key(0x1265),
        "da 1;2", Mouse("press", 0, 1, 2), Key(0x1372)}},
      {"unknown CSI between keys", "a\x1b[1;2;3x\x1b[?25h\x1b[>0;1cb", {Key(0x1E61), Key(0x3062)}},
  };
  return cases;
}

TEST(InputDecoderSequences, EachSequenceGivesItsItemsAndNothingPending) {
  for (const SequenceCase& c : SequenceCases()) {
    // For cases that expect no items this is the check that matters: an empty result alone could
    // also mean that the decoder is still waiting for more bytes.
    bool pending = true;
    EXPECT_EQ(FeedPieces({c.bytes}, &pending), c.expected) << c.what;
    EXPECT_FALSE(pending) << c.what;
  }
}

// Every case, fed one byte at a time and cut once at every place, decodes as
// it does in one read.
TEST(InputDecoderSplitReads, EverySplitDecodesAlike) {
  // A copy, because the key cases are appended to it and the shared table must stay as it is.
  std::vector<SequenceCase> all = SequenceCases();
  for (const KeyCase& k : KeyCases()) all.push_back({k.what, k.bytes, {Key(k.code, k.state)}});
  for (const SequenceCase& c : all) {
    std::vector<std::string> bytes;
    // Makes a string of length one from each byte, which also holds for bytes above 7Fh.
    for (char b : c.bytes) bytes.emplace_back(1, b);
    bool pending = true;
    EXPECT_EQ(FeedPieces(bytes, &pending), c.expected) << c.what << ", byte by byte";
    EXPECT_FALSE(pending) << c.what << ", byte by byte";
    // Cuts run from 1 to size-1, so neither part is empty: the three bytes of ESC [ A are cut
    // after the first and after the second. One-byte cases skip the loop.
    for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
      EXPECT_EQ(FeedPieces({c.bytes.substr(0, cut), c.bytes.substr(cut)}, &pending), c.expected)
          << c.what << ", cut at " << cut;
      EXPECT_FALSE(pending) << c.what << ", cut at " << cut;
    }
  }
}

// The observer sees every byte once, unit by unit and in order, items or
// not; what it takes is not queued, the rest is.
TEST(InputDecoderObserver, SeesEveryUnitInOrderAndTakesWhatItWants) {
  // The first reply ends in a bare ESC, so the cursor key after it must be plain Up and not
  // Alt+Up. The last reply has no terminator and stays unfinished until its deadline.
  const std::string bytes =
      "a\x1b]4;1;rgb:cdcd/0000/0000\x1b\x1b[A\xe2\x82\xac\x1b[99~\x1b[0n\x1b[?2004;1$y\x1b[?1;2c\x1b]4;2;rgb:0";
  InputDecoder decoder;
  std::vector<std::string> units;
  std::string seen;
  // The item is null for bytes that were consumed without a result, so it is tested before use.
  // Unit and item are copied into strings during the call, and neither is kept beyond it.
  decoder.Observe([&](std::string_view unit, const InputItem* item) {
    seen += unit;
    units.push_back(item ? Describe(*item) : "none " + std::string(unit));
    // True takes the item away from the queue. Keys return false and stay queued; for a null item
    // false is returned as well.
    return item && item->kind != InputItem::Kind::Key;
  });
  decoder.Feed(bytes, kT0);
  // Settles the unterminated reply at the end. Without this its bytes would not reach the
  // observer, and the comparison of seen with bytes would fail.
  decoder.Expire(kT0 + InputDecoder::kEscTimeout);
  EXPECT_EQ(seen, bytes);
  EXPECT_EQ(units,
            (std::vector<std::string>{Key(0x1E61), "osc 4;1;rgb:cdcd/0000/0000", Key(kbUp), "none \xe2\x82\xac",
                                      "none \x1b[99~", "status 0", "mode 2004;1", "da 1;2", "none \x1b]4;2;rgb:0"}));
  // Only the two keys are left: the replies were taken by the observer, and the other units had no
  // item to queue.
  EXPECT_EQ(Collect(decoder), (std::vector<std::string>{Key(0x1E61), Key(kbUp)}));
  // With the observer removed, the same status report that was taken before must land in the
  // queue.
  decoder.Observe(nullptr);
  decoder.Feed("\x1b[0n", kT0 + std::chrono::seconds(1));
  EXPECT_EQ(Collect(decoder), std::vector<std::string>{"status 0"});
}

TEST(InputDecoderTimeout, LoneEscIsEscOnlyOnceItsDeadlineHasCome) {
  InputDecoder decoder;
  decoder.Feed("\x1b", kT0);
  // A lone ESC may be the start of a longer sequence, so nothing may come out yet.
  EXPECT_TRUE(Collect(decoder).empty());
  ASSERT_TRUE(decoder.Deadline().has_value());
  EXPECT_EQ(*decoder.Deadline(), kT0 + InputDecoder::kEscTimeout);
  decoder.Expire(kT0 + InputDecoder::kEscTimeout - milliseconds(1));
  EXPECT_TRUE(Collect(decoder).empty());
  // The deadline itself counts as expired: one millisecond earlier the ESC is still held, at this
  // moment it becomes the Esc key.
  decoder.Expire(kT0 + InputDecoder::kEscTimeout);
  EXPECT_EQ(Collect(decoder), std::vector<std::string>{Key(kbEsc)});
  EXPECT_FALSE(decoder.Deadline().has_value());
}

TEST(InputDecoderTimeout, EscAndLetterWithinTheTimeoutAreAlt) {
  InputDecoder decoder;
  decoder.Feed("\x1b", kT0);
  // Holds only while kEscTimeout is longer than 20 ms.
  decoder.Feed("x", kT0 + milliseconds(20));
  EXPECT_EQ(Collect(decoder), std::vector<std::string>{Key(kbAltX, A)});
}

TEST(InputDecoderTimeout, LetterAfterTheTimeoutFollowsAPlainEsc) {
  InputDecoder decoder;
  decoder.Feed("\x1b", kT0);
  // Feed has to settle the overdue ESC by its own time argument before it looks at the new byte;
  // otherwise the two would join as Alt+x.
  decoder.Feed("x", kT0 + InputDecoder::kEscTimeout + milliseconds(10));  // no Expire call between
  EXPECT_EQ(Collect(decoder), (std::vector<std::string>{Key(kbEsc), Key(0x2D78)}));
}

TEST(InputDecoderTimeout, EachReadPushesTheDeadlineBack) {
  InputDecoder decoder;
  decoder.Feed("\x1b[1;", kT0);
  // The deadline counts from the latest read, not from the ESC: after this byte it is 30 ms plus
  // kEscTimeout past the start. The gaps between reads must stay below the timeout, but their sum
  // need not.
  decoder.Feed("5", kT0 + milliseconds(30));
  ASSERT_TRUE(decoder.Deadline().has_value());
  EXPECT_EQ(*decoder.Deadline(), kT0 + milliseconds(30) + InputDecoder::kEscTimeout);
  decoder.Feed("A", kT0 + milliseconds(60));
  EXPECT_EQ(Collect(decoder), std::vector<std::string>{Key(kbCtrlUp, C)});
  EXPECT_FALSE(decoder.Deadline().has_value());
}

// What an unfinished prefix becomes at its deadline; the key typed after it
// must come through untouched.
TEST(InputDecoderTimeout, UnfinishedPrefixesSettleWithoutEatingTheNextKey) {
  // Prefixes that are also what Alt plus a key sends settle as that key: ESC O is Alt with a
  // capital O, hence Alt and Shift. Longer fragments give nothing. In the OSC case with a bare ESC
  // at the end, the ESC counts as the terminator, so the reply is delivered and no Esc key
  // follows.
  const std::vector<SequenceCase> cases = {
      {"ESC", "\x1b", {Key(kbEsc)}},
      {"ESC ESC", "\x1b\x1b", {Key(kbEsc), Key(kbEsc)}},
      {"ESC ESC [", "\x1b\x1b[", {Key(kbEsc), Key(0x1A00, A)}},
      {"ESC [ is Alt+[", "\x1b[", {Key(0x1A00, A)}},
      {"ESC O is Alt+O", "\x1bO", {Key(kbAltO, A | S)}},
      {"ESC ] is Alt+]", "\x1b]", {Key(0x1B00, A)}},
      {"half a CSI", "\x1b[1;5", {}},
      {"half a console F-key", "\x1b[[", {}},
      {"half an X10 report", "\x1b[M\x20", {}},
      {"half an SGR report", "\x1b[<0;10", {}},
      {"OSC without terminator", "\x1b]4;1;rgb:cd", {}},
      {"OSC ended by a bare ESC at the very end", "\x1b]4;1;rgb:cd\x1b", {"osc 4;1;rgb:cd"}},
      {"half a UTF-8 character", "\xe2\x96", {}},
  };
  for (const SequenceCase& c : cases) {
    InputDecoder decoder;
    decoder.Feed(c.bytes, kT0);
    // Nothing may be queued before the deadline, not even for input that will settle as keys.
    EXPECT_TRUE(Collect(decoder).empty()) << c.what;
    decoder.Expire(kT0 + InputDecoder::kEscTimeout);
    EXPECT_FALSE(decoder.Deadline().has_value()) << c.what;
    // The letter is a probe: if an ESC were still held it would come out as Alt+a, and if a CSI or
    // OSC were still open it would be swallowed.
    decoder.Feed("a", kT0 + InputDecoder::kEscTimeout + milliseconds(1));
    std::vector<std::string> expected = c.expected;
    expected.push_back(Key(0x1E61));
    EXPECT_EQ(Collect(decoder), expected) << c.what;
  }
}

TEST(InputDecoderPaste, ItsEndMarkerMaySpanReadsWithinTheSilence) {
  InputDecoder decoder;
  // The half marker at the end looks like any unfinished CSI, but inside a paste the longer-lived
  // kPasteSilence deadline applies, not kEscTimeout.
  decoder.Feed("\x1b[200~ab\x1b[2", kT0);
  ASSERT_TRUE(decoder.Deadline().has_value());
  EXPECT_EQ(*decoder.Deadline(), kT0 + InputDecoder::kPasteSilence);
  const auto later = kT0 + InputDecoder::kPasteSilence - milliseconds(1);
  // One millisecond early, so this call must change nothing; if it ended the paste, "01~" would
  // arrive as three typed keys.
  decoder.Expire(later);
  decoder.Feed("01~\x1b[B", later);
  EXPECT_EQ(Collect(decoder), (std::vector<std::string>{Pasted(0x1E61), Pasted(0x3062), Key(kbDown)}));
  EXPECT_FALSE(decoder.Deadline().has_value());
}

// A real paste through tmux or ssh comes in pieces a little apart: each
// piece pushes the paste's end back, and all of it stays text.
TEST(InputDecoderPaste, PiecesCloserThanTheSilenceStayOnePaste) {
  InputDecoder decoder;
  // The longest whole-millisecond gap that still keeps the paste alive. The third piece comes two
  // gaps after the start, so a deadline that was not renewed by each read would have passed by
  // then.
  const auto gap = InputDecoder::kPasteSilence - milliseconds(1);
  // The middle pieces would be Alt+x, Enter and a mouse report if the paste had ended, so a wrong
  // end shows up at once.
  const std::vector<std::string> pieces = {"\x1b[200~a", "\x1bx\r", "\x1b[<0;3;4M", "b\x1b[201~"};
  auto at = kT0;
  for (const std::string& piece : pieces) {
    decoder.Expire(at);
    decoder.Feed(piece, at);
    at += gap;
  }
  // Comes after the end marker, so the same bytes that were text in the second piece are Alt+x
  // here.
  decoder.Feed("\x1bx", at);
  // ESC and CR are dropped from a paste; the rest is text.
  std::vector<std::string> expected;
  for (char c : std::string("ax[<0;3;4Mb")) expected.push_back(Pasted(CharKeyPress(static_cast<uint8_t>(c)).code));
  expected.push_back(Key(kbAltX, A));
  EXPECT_EQ(Collect(decoder), expected);
}

// An end marker that never comes: once the bytes stop for the silence the
// paste is over, whatever half sequence it was left in, and keys and mouse
// reports are keys and mouse reports again.
TEST(InputDecoderPaste, APasteWithoutItsEndMarkerEndsAfterTheSilence) {
  // States in which a paste can be abandoned. The expected items hold only the complete
  // characters; the half marker, half character and lone ESC leave nothing behind.
  const std::vector<SequenceCase> left = {
      {"text", "ab", {Pasted(0x1E61), Pasted(0x3062)}},
      {"half an end marker", "a\x1b[20", {Pasted(0x1E61)}},
      {"half a character", "a\xc3", {Pasted(0x1E61)}},
      {"a lone ESC", "a\x1b", {Pasted(0x1E61)}},
  };
  const std::vector<SequenceCase> after = {
      {"Alt+X", "\x1bx", {Key(kbAltX, A)}},
      {"a click", "\x1b[<0;10;5M", {Mouse("press", 0, 9, 4)}},
      {"Enter", "\r", {Key(kbEnter)}},
  };
  for (const SequenceCase& l : left) {
    for (const SequenceCase& a : after) {
      SCOPED_TRACE(std::string(l.what) + " then " + a.what);
      // Covers both ways to notice the end: the caller wakes at the deadline and calls Expire, or
      // the next read arrives with no Expire before it.
      for (bool expireCalled : {false, true}) {
        InputDecoder decoder;
        decoder.Feed("\x1b[200~" + l.bytes, kT0);
        // An empty read brings no bytes and so must not push the deadline back, which the check
        // below confirms against the time of the first read.
        decoder.Feed("", kT0 + InputDecoder::kPasteSilence - milliseconds(1));
        ASSERT_TRUE(decoder.Deadline().has_value());
        EXPECT_EQ(*decoder.Deadline(), kT0 + InputDecoder::kPasteSilence);
        const auto end = kT0 + InputDecoder::kPasteSilence;
        if (expireCalled) {
          decoder.Expire(end);
          EXPECT_FALSE(decoder.Deadline().has_value());
        }
        // Fed exactly at the deadline, which already lies outside the paste. After a lone ESC in
        // the paste, ESC x must still give just Alt+x.
        decoder.Feed(a.bytes, end);
        std::vector<std::string> expected = l.expected;
        expected.insert(expected.end(), a.expected.begin(), a.expected.end());
        EXPECT_EQ(Collect(decoder), expected) << (expireCalled ? "woken at the deadline" : "next read late");
      }
    }
  }
}

TEST(InputDecoderPaste, APasteThatNeverPausesEndsAtTheSizeLimit) {
  // The limit is filled exactly, so the ESC right after it is the first byte outside the paste.
  // With the same time for all reads, silence cannot be what ends it.
  const std::string paste = "\x1b[200~" + std::string(InputDecoder::kMaxPasteBytes, 'a') + "\x1bx";
  for (size_t piece : {paste.size(), size_t{1000}, size_t{1}}) {
    SCOPED_TRACE("reads of " + std::to_string(piece) + " bytes");
    InputDecoder decoder;
    // The last piece may be shorter, since substr stops at the end of the string.
    for (size_t at = 0; at < paste.size(); at += piece) decoder.Feed(paste.substr(at, piece), kT0);
    const std::vector<std::string> items = Collect(decoder);
    // An ASSERT, because the indexing below needs this size. The count is one item per pasted
    // letter plus the final Alt+x.
    ASSERT_EQ(items.size(), InputDecoder::kMaxPasteBytes + 1);
    EXPECT_EQ(items[InputDecoder::kMaxPasteBytes - 1], Pasted(0x1E61));
    EXPECT_EQ(items.back(), Key(kbAltX, A));
    EXPECT_FALSE(decoder.Deadline().has_value());
  }
}

// xterm with its default eightBitInput sets bit 7 for Alt and sends the
// result as UTF-8; through tmux or screen it arrives so. Such a letter is
// marked, and comes through even where code page 437 lacks it.
TEST(InputDecoderEightBitAlt, LettersWithTheEighthBitSetAreMarked) {
  struct Case {
    const char* what;
    std::string bytes;
    // 0xFFFF is a marker private to this table: no item at all is expected. That differs from
    // kbNoKey, where an item does come out and carries the mark.
    uint16_t code;  // of the key that comes out; kbNoKey for none in CP437
    // Marked only if clearing bit 7 leaves a letter. Alt+x is 78h with bit 7 set, F8h, sent as C3
    // B8; B1h leaves the digit '1' and A3h leaves '#', so neither is marked.
    bool marked;
  } cases[] = {
      {"Alt+x, U+00F8, not in CP437", "\xc3\xb8", kbNoKey, true},
      {"Alt+X, U+00D8, not in CP437", "\xc3\x98", kbNoKey, true},
      {"Alt+f, U+00E6, CP437 91h", "\xc3\xa6", CharKeyPress(0x91).code, true},
      {"Alt+i, U+00E9, CP437 82h", "\xc3\xa9", CharKeyPress(0x82).code, true},
      {"Alt+W, U+00D7 (no CP437)", "\xc3\x97", kbNoKey, true},
      {"Alt+1, U+00B1: a digit, CP437 F1h", "\xc2\xb1", CharKeyPress(0xF1).code, false},
      {"U+00A3, no letter, CP437 9Ch", "\xc2\xa3", CharKeyPress(0x9C).code, false},
      {"a plain letter", "x", CharKeyPress('x').code, false},
      {"a letter beyond Latin-1, U+0101", "\xc4\x81", 0xFFFF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputDecoder decoder;
    decoder.Feed(c.bytes, kT0);
    InputItem item;
    if (c.code == 0xFFFF) {
      EXPECT_FALSE(decoder.Next(item)) << "a key for a character CP437 lacks";
      continue;
    }
    // An ASSERT, because the checks after it read the item that Next filled in.
    ASSERT_TRUE(decoder.Next(item));
    EXPECT_EQ(item.key.code, c.code);
    EXPECT_EQ(item.eightBitAlt, c.marked);
    EXPECT_FALSE(decoder.Next(item));
  }
}

TEST(InputDecoderEightBitAlt, PastedLettersAreNotMarked) {
  InputDecoder decoder;
  // The same two letters as in the typed cases. In a paste they are text: the first comes out
  // unmarked, and the second is dropped instead of giving a kbNoKey item.
  decoder.Feed("\x1b[200~\xc3\xa6\xc3\xb8\x1b[201~", kT0);
  InputItem item;
  ASSERT_TRUE(decoder.Next(item));
  EXPECT_TRUE(item.pasted);
  EXPECT_FALSE(item.eightBitAlt);
  // Only the low byte, the character, is compared; the scan code is left open.
  EXPECT_EQ(item.key.code & 0xFF, 0x91);
  EXPECT_FALSE(decoder.Next(item)) << "U+00F8 has no CP437 character to paste";
}

TEST(InputDecoderLimits, OverlongSequencesAreSkippedInEveryReadPattern) {
  const std::string longCsi = "\x1b[" + std::string(600, '1') + "~a";
  const std::string longOsc = "\x1b]4;" + std::string(6000, 'x') + "\x1b\\b";
  for (const auto& [bytes, key] : {std::pair{longCsi, Key(0x1E61)}, std::pair{longOsc, Key(0x3062)}}) {
    EXPECT_EQ(FeedPieces({bytes}), std::vector<std::string>{key});
    std::vector<std::string> single;
    // Byte by byte, the decoder has to remember between reads that it is skipping, or the rest of
    // the sequence would spill out as typed characters.
    for (char b : bytes) single.emplace_back(1, b);
    EXPECT_EQ(FeedPieces(single), std::vector<std::string>{key});
  }
}

TEST(InputDecoderLimits, SkippingEndsWhenTheBytesStop) {
  InputDecoder decoder;
  // Long enough to be skipped, and with no terminator, so only the passing of time can end the
  // skipping. That is why a deadline must exist even though the text is thrown away.
  decoder.Feed("\x1b]" + std::string(5000, 'x'), kT0);
  ASSERT_TRUE(decoder.Deadline().has_value());
  decoder.Expire(kT0 + InputDecoder::kEscTimeout);
  // If the decoder were still skipping, this letter would be swallowed as part of the OSC.
  decoder.Feed("z", kT0 + std::chrono::seconds(1));
  EXPECT_EQ(Collect(decoder), std::vector<std::string>{Key(0x2C7A)});
}

}  // namespace
}  // namespace term
