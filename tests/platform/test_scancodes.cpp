/*
 * Checks the translation of a key press in two numberings and on to the character it enters.
 * DirectInputScanCode needs only the key's position, so its result is the same on every layout,
 * while VirtualKeyCode also takes the character the layout puts there. The first two tests pin
 * sample scan codes and then sweep the whole SDL range for clashes. The last two pin virtual keys,
 * and the final one feeds them to FormKeyDown to see what lands in TypedChar. In both numberings 0
 * means that the key has no code.
 */
#include <gtest/gtest.h>

#include <set>

#include <SDL_keyboard.h>

#include "core/input_state.h"
#include "frontend/typed_char.h"
#include "platform/scancodes.h"

namespace vx {
namespace {

// The rows sample the main block, the keypad and the extended keys. An extended key has the code
// of its plain twin plus 128: Return is 28 and keypad Enter 156, left Ctrl is 29 and right Ctrl
// 157.
TEST(ScanCodes, DirectInputNumbering) {
    struct Case {
        SDL_Scancode sdl;
        int code;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, 1},   {SDL_SCANCODE_1, 2},          {SDL_SCANCODE_0, 11},
        {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_P, 25},       {SDL_SCANCODE_RETURN, 28},
        {SDL_SCANCODE_LCTRL, 29},   {SDL_SCANCODE_A, 30},         {SDL_SCANCODE_LSHIFT, 42},
        {SDL_SCANCODE_Z, 44},       {SDL_SCANCODE_N, 49},         {SDL_SCANCODE_RSHIFT, 54},
        {SDL_SCANCODE_KP_MULTIPLY, 55}, {SDL_SCANCODE_LALT, 56},  {SDL_SCANCODE_SPACE, 57},
        {SDL_SCANCODE_F1, 59},      {SDL_SCANCODE_F10, 68},       {SDL_SCANCODE_KP_7, 71},
        {SDL_SCANCODE_KP_MINUS, 74}, {SDL_SCANCODE_KP_PLUS, 78},  {SDL_SCANCODE_KP_0, 82},
        {SDL_SCANCODE_KP_PERIOD, 83}, {SDL_SCANCODE_NONUSBACKSLASH, 86},
        {SDL_SCANCODE_F11, 87},     {SDL_SCANCODE_F12, 88},       {SDL_SCANCODE_KP_ENTER, 156},
        {SDL_SCANCODE_RCTRL, 157},  {SDL_SCANCODE_KP_DIVIDE, 181}, {SDL_SCANCODE_PRINTSCREEN, 183},
        {SDL_SCANCODE_RALT, 184},   {SDL_SCANCODE_PAUSE, 197},    {SDL_SCANCODE_HOME, 199},
        {SDL_SCANCODE_UP, 200},     {SDL_SCANCODE_PAGEUP, 201},   {SDL_SCANCODE_LEFT, 203},
        {SDL_SCANCODE_RIGHT, 205},  {SDL_SCANCODE_END, 207},      {SDL_SCANCODE_DOWN, 208},
        {SDL_SCANCODE_PAGEDOWN, 209}, {SDL_SCANCODE_INSERT, 210}, {SDL_SCANCODE_DELETE, 211},
        {SDL_SCANCODE_LGUI, 219},   {SDL_SCANCODE_RGUI, 220},     {SDL_SCANCODE_APPLICATION, 221},
        {SDL_SCANCODE_UNKNOWN, 0},  {SDL_SCANCODE_F24, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DirectInputScanCode(c.sdl), c.code) << SDL_GetScancodeName(c.sdl);
}

// Two positions may share a code only where the keys are the same key on
// different layouts; anything else would make two keys one binding.
TEST(ScanCodes, DistinctKeysGetDistinctCodes) {
    std::set<int> seen;
    // Walks the whole SDL range rather than a list, so a mapping added later is checked for
    // clashes without touching this test.
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        auto s = static_cast<SDL_Scancode>(sc);
        // NONUSHASH has the same code as BACKSLASH, so its insert would fail here; the check after
        // the loop covers it instead.
        if (s == SDL_SCANCODE_NONUSHASH || s == SDL_SCANCODE_SYSREQ) continue;
        int code = DirectInputScanCode(s);
        // Many positions map to 0, F24 among them, and would count as duplicates of each other.
        if (code == 0) continue;
        EXPECT_TRUE(seen.insert(code).second) << "code " << code << " twice, at " << SDL_GetScancodeName(s);
    }
    EXPECT_EQ(DirectInputScanCode(SDL_SCANCODE_NONUSHASH), DirectInputScanCode(SDL_SCANCODE_BACKSLASH));
}

// A Latin letter comes from the layout's character, as its capital's ASCII code: SDLK_z is 122 and
// gives 90 even at the Y position. 0x444 is no Latin letter, so the Q position decides and gives
// 81.
TEST(VirtualKeys, TextEntryKeys) {
    struct Case {
        SDL_Scancode sc;
        SDL_Keycode sym;
        int vk;
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, SDLK_a, 65},
        {SDL_SCANCODE_Y, SDLK_z, 90},  // German layout: the key at this place is Z
        {SDL_SCANCODE_Q, 0x444, 81},   // a non-Latin layout falls back to the position
        {SDL_SCANCODE_0, SDLK_0, 48},
        {SDL_SCANCODE_1, SDLK_AMPERSAND, 49},  // digits by position on every layout
        {SDL_SCANCODE_9, SDLK_9, 57},
        {SDL_SCANCODE_COMMA, SDLK_COMMA, 188},
        {SDL_SCANCODE_PERIOD, SDLK_PERIOD, 190},
        {SDL_SCANCODE_SLASH, SDLK_MINUS, 189},
        {SDL_SCANCODE_RIGHTBRACKET, SDLK_PLUS, 187},
        {SDL_SCANCODE_MINUS, 0xDF, 219},
        {SDL_SCANCODE_APOSTROPHE, 0xE4, 222},
        {SDL_SCANCODE_SEMICOLON, 0xF6, 192},
        {SDL_SCANCODE_LEFTBRACKET, 0xFC, 186},
        {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 106},
        {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 107},
        {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 109},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 13},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 8},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, 32},
        {SDL_SCANCODE_F1, SDLK_F1, 112},
        {SDL_SCANCODE_F24, SDLK_F24, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyCode(c.sc, c.sym), c.vk) << SDL_GetScancodeName(c.sc);
}

// Each punctuation key as SDL reports it on a US and on a German layout
// (position, the character it types unshifted), the code it must get, and
// what the name entry then receives without and with Shift ("" for nothing).
TEST(VirtualKeys, PunctuationFollowsTheLayout) {
    struct Case {
        // Only labels the failure message. VirtualKeyCode never sees it and must tell layouts
        // apart by sym: the MINUS position gives 189 with '-' but 219 with 0xDF.
        const char* layout;
        SDL_Scancode sc;
        SDL_Keycode sym;
        int vk;
        // Single bytes, not UTF-8. Where the expected text is "\xBA", "\xC0" or "\xDE", the byte
        // equals the virtual key itself: 186, 192 or 222.
        const char *plain, *shifted;
    };
    // The position fallback follows the German rows: SEMICOLON with 0x436 gives 192, as with 0xF6,
    // not the US 186. In the "fr" row the digit position must win over the character, or '-' would
    // give 189.
    const Case cases[] = {
        {"us", SDL_SCANCODE_MINUS, '-', 189, "-", "-"},
        {"us", SDL_SCANCODE_EQUALS, '=', 187, "+", "*"},
        {"us", SDL_SCANCODE_SLASH, '/', 191, "", ""},
        {"us", SDL_SCANCODE_COMMA, ',', 188, ",", ";"},
        {"us", SDL_SCANCODE_PERIOD, '.', 190, ".", ":"},
        {"us", SDL_SCANCODE_SEMICOLON, ';', 186, "\xBA", "\xBA"},
        {"us", SDL_SCANCODE_APOSTROPHE, '\'', 222, "\xDE", "\xDE"},
        {"us", SDL_SCANCODE_GRAVE, '`', 192, "\xC0", "\xC0"},
        {"us", SDL_SCANCODE_LEFTBRACKET, '[', 219, "", "?"},
        {"us", SDL_SCANCODE_RIGHTBRACKET, ']', 221, "", ""},
        {"us", SDL_SCANCODE_BACKSLASH, '\\', 220, "", ""},
        {"us", SDL_SCANCODE_NONUSBACKSLASH, '<', 226, "", ""},
        {"de", SDL_SCANCODE_SLASH, '-', 189, "-", "-"},
        {"de", SDL_SCANCODE_RIGHTBRACKET, '+', 187, "+", "*"},
        {"de", SDL_SCANCODE_COMMA, ',', 188, ",", ";"},
        {"de", SDL_SCANCODE_PERIOD, '.', 190, ".", ":"},
        {"de", SDL_SCANCODE_MINUS, 0xDF, 219, "", "?"},  // ß
        {"de", SDL_SCANCODE_SEMICOLON, 0xF6, 192, "\xC0", "\xC0"},  // Ö
        {"de", SDL_SCANCODE_APOSTROPHE, 0xE4, 222, "\xDE", "\xDE"},  // Ä
        {"de", SDL_SCANCODE_LEFTBRACKET, 0xFC, 186, "\xBA", "\xBA"},  // Ü
        {"de", SDL_SCANCODE_BACKSLASH, '#', 191, "", ""},
        {"de", SDL_SCANCODE_GRAVE, '^', 220, "", ""},
        {"de", SDL_SCANCODE_EQUALS, 0xB4, 221, "", ""},  // the accent key
        {"de", SDL_SCANCODE_NONUSBACKSLASH, '<', 226, "", ""},
        // No character to go by (a dead key, another script): the position.
        {"ru", SDL_SCANCODE_SEMICOLON, 0x436, 192, "\xC0", "\xC0"},
        {"fr", SDL_SCANCODE_6, '-', 54, "6", "6"},  // digits stay digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layout << " " << SDL_GetScancodeName(c.sc));
        EXPECT_EQ(VirtualKeyCode(c.sc, c.sym), c.vk);
        for (bool shift : {false, true}) {
            // A new state for each press, so text left by the unshifted press cannot affect the
            // shifted result.
            InputState in;
            // Shift travels beside the code because the virtual key is the same either way: 187
            // enters "+" without it and "*" with it.
            FormKeyDown(in, VirtualKeyCode(c.sc, c.sym), shift);
            EXPECT_EQ(in.TypedChar, shift ? c.shifted : c.plain) << (shift ? "with Shift" : "");
        }
    }
}

}  // namespace
}  // namespace vx
