/*
 * Runs a table of key codes, with and without Shift, through FormKeyDown and compares the text
 * left in TypedChar. Each row gets a fresh InputState, so no key depends on the one before it.
 */
#include "core/input_state.h"
#include "frontend/typed_char.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

struct KeyCase {
    int vk;
    bool shift;
    std::string typed;  // "?unchanged" when the key types nothing
};

const KeyCase kKeys[] = {
    {65, false, "A"},   {90, false, "Z"},   {65, true, "A"},    // letters are always capitals
    {48, false, "0"},   {50, true, "2"},    {58, false, ":"},
    {49, false, "1"},   {49, true, "!"},    {56, false, "8"},   {56, true, "("},
    {57, false, "9"},   {57, true, ")"},
    {188, false, ","},  {188, true, ";"},   {190, false, "."},  {190, true, ":"},
    {189, false, "-"},  {189, true, "-"},   {109, false, "-"},  {109, true, "-"},
    {106, false, "*"},  {106, true, "*"},   {107, false, "+"},  {107, true, "+"},
    {187, false, "+"},  {187, true, "*"},
    {219, false, "?unchanged"},             {219, true, "?"},
    {32, false, " "},   {32, true, " "},
    {8, false, "\x08"}, {8, true, "\x08"},  {13, false, "\r"},  {13, true, "\r"},
    {222, false, "\xDE"}, {192, true, "\xC0"}, {186, false, "\xBA"},
    {27, false, "?unchanged"}, {112, true, "?unchanged"}, {96, false, "?unchanged"},
};

TEST(FormKeyDown, TranslatesByTheKeyTable) {
    for (const KeyCase& k : kKeys) {
        InputState in;
        // No row types "#", so finding it afterwards proves the key left TypedChar alone.
        in.TypedChar = "#";
        FormKeyDown(in, k.vk, k.shift);
        // The whole marker string is compared, so the row that really types "?" is not mistaken
        // for one that types nothing.
        std::string want = k.typed == "?unchanged" ? "#" : k.typed;
        EXPECT_EQ(in.TypedChar, want) << "key " << k.vk << (k.shift ? " with Shift" : "");
    }
}

}  // namespace
}  // namespace vx
