/*
 * Checks the key table in both directions: chosen scancodes against their codes and names, then
 * the codes 0 to 255 back through the reverse lookup.
 */
#include "QI_SdlKeyTable.h"

#include "QI_Input.h"

#include <SDL.h>

#include <gtest/gtest.h>

TEST(QI_SdlKeyTable, ScancodesMapToTheKeyCodesOfKeyBindingFiles)
{
	struct Case
	{
		SDL_Scancode myScancode;
		s32 myKeyCode;
		const char* myName;
	};
	// F11 and F12 have codes but no names, so they show as "key_" and the number. F20 has no code
	// at all and gives 0.
	const Case cases[] = {
		{SDL_SCANCODE_ESCAPE, 1, "ESCAPE"},
		{SDL_SCANCODE_0, 11, "0"},
		{SDL_SCANCODE_Q, 16, "Q"},
		{SDL_SCANCODE_A, 30, "A"},
		{SDL_SCANCODE_Z, 44, "Z"},
		{SDL_SCANCODE_M, 50, "M"},
		{SDL_SCANCODE_APOSTROPHE, 40, "VERDO"},
		{SDL_SCANCODE_GRAVE, 41, "TILDE"},
		{SDL_SCANCODE_PERIOD, 52, "DOT"},
		{SDL_SCANCODE_KP_MULTIPLY, 55, "NUMPADMUL"},
		{SDL_SCANCODE_F10, 68, "F10"},
		{SDL_SCANCODE_F11, 87, "key_87"},
		{SDL_SCANCODE_F12, 88, "key_88"},
		{SDL_SCANCODE_KP_0, 82, "NUMPAD0"},
		{SDL_SCANCODE_KP_PERIOD, 83, "NUMPADDOT"},
		{SDL_SCANCODE_KP_ENTER, 156, "ENTER"},
		{SDL_SCANCODE_RCTRL, 157, "RCTRL"},
		{SDL_SCANCODE_KP_DIVIDE, 181, "NUMPADDIV"},
		{SDL_SCANCODE_PRINTSCREEN, 183, "PRTSCR"},
		{SDL_SCANCODE_RALT, 184, "RALT"},
		{SDL_SCANCODE_PAUSE, 197, "PAUSE"},
		{SDL_SCANCODE_PAGEDOWN, 209, "PAGEDOWN"},
		{SDL_SCANCODE_DELETE, 211, "DEL"},
		{SDL_SCANCODE_RGUI, 220, "RWIN"},
		{SDL_SCANCODE_APPLICATION, 221, "APPMENU"},
		{SDL_SCANCODE_NONUSHASH, 43, "BACKSLASH"},
		{SDL_SCANCODE_F20, 0, "key_0"},
		{SDL_SCANCODE_UNKNOWN, 0, "key_0"},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(QI_SdlScancodeToKeyCode(c.myScancode), c.myKeyCode) << SDL_GetScancodeName(c.myScancode);
		EXPECT_STREQ(QI_Input::GetKeyName(QI_SdlScancodeToKeyCode(c.myScancode)), c.myName) << c.myKeyCode;
	}
	// Just below and just past the valid scancodes: both must give 0.
	EXPECT_EQ(QI_SdlScancodeToKeyCode(-1), 0);
	EXPECT_EQ(QI_SdlScancodeToKeyCode(SDL_NUM_SCANCODES), 0);
}

TEST(QI_SdlKeyTable, EveryKeyCodeWithAScancodeMapsBackToItself)
{
	s32 mapped = 0;
	for (s32 code = 0; code < 256; ++code)
	{
		// The round trip starts from the code because two scancodes may share one, as the
		// backslash and NONUSHASH keys share 43.
		s32 scancode = QI_SdlKeyCodeToScancode(code);
		if (scancode == 0)
			continue;
		++mapped;
		EXPECT_EQ(QI_SdlScancodeToKeyCode(scancode), code) << code;
	}
	// Every named key of the table has a scancode.
	for (s32 code = 1; code < 256; ++code)
	{
		// Searching backwards from position 0 tests for the prefix alone.
		if (std::string(QI_Input::GetKeyName(code)).rfind("key_", 0) != 0)
		{
			EXPECT_NE(QI_SdlKeyCodeToScancode(code), 0) << QI_Input::GetKeyName(code);
		}
	}
	// Of the two keys with code 43, the reverse lookup must pick the backslash.
	EXPECT_EQ(QI_SdlKeyCodeToScancode(43), SDL_SCANCODE_BACKSLASH);
	EXPECT_EQ(QI_SdlKeyCodeToScancode(0), 0);
	EXPECT_EQ(QI_SdlKeyCodeToScancode(300), 0);
	// The loop skips codes without a scancode, so a nearly empty table would pass without this
	// count.
	EXPECT_GT(mapped, 100);
}
