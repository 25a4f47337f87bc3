/*
 * Checks the names given to keyboard keys, mouse axes and mouse buttons: a number found in its
 * table gives the entry, and one outside it gives a formatted name that holds the number, negative
 * ones included.
 */
#include "QI_Input.h"

#include <gtest/gtest.h>

#include <string>

TEST(QI_Input, KeyNamesComeFromTheFixedTableAndOthersAreFormatted)
{
	struct Case
	{
		s32 myCode;
		const char* myName;
	};
	// Codes 84 and 87 lie between named ones and still have to be formatted, while 256 to 258 have
	// names although they lie past the range of a byte.
	const Case cases[] = {
		{0, "key_0"},
		{1, "ESCAPE"},
		{2, "1"},
		{11, "0"},
		{16, "Q"},
		{28, "RETURN"},
		{40, "VERDO"},
		{41, "TILDE"},
		{52, "DOT"},
		{68, "F10"},
		{83, "NUMPADDOT"},
		{84, "key_84"},
		{87, "key_87"},
		{88, "key_88"},
		{156, "ENTER"},
		{183, "PRTSCR"},
		{197, "PAUSE"},
		{211, "DEL"},
		{221, "APPMENU"},
		{222, "key_222"},
		{255, "key_255"},
		{256, "SHIFT"},
		{257, "ALT"},
		{258, "CTRL"},
		{259, "key_259"},
		{-1, "key_-1"},
	};
	for (const Case& c : cases)
		EXPECT_STREQ(QI_Input::GetKeyName(c.myCode), c.myName) << c.myCode;
}

TEST(QI_Input, MouseAxisAndButtonNamesComeFromTheirTables)
{
	struct Case
	{
		s32 myIndex;
		const char* myAxis;
		const char* myButton;
	};
	// Axis index 3 still gives a table entry and 4 is formatted; for buttons the table reaches 15
	// and 16 is formatted.
	const Case cases[] = {
		{0, "X", "LBUTTON"},
		{1, "Y", "RBUTTON"},
		{2, "WHEEL", "MBUTTON"},
		{3, "NUM_AXIS", "TBUTTON"},
		{4, "axis_4", "BUTTON_4"},
		{14, "axis_14", "BUTTON_14"},
		{15, "axis_15", "NUM_BUTTONS"},
		{16, "axis_16", "button_16"},
		{-2, "axis_-2", "button_-2"},
	};
	for (const Case& c : cases)
	{
		EXPECT_STREQ(QI_Input::GetAxisName(c.myIndex), c.myAxis) << c.myIndex;
		EXPECT_STREQ(QI_Input::GetMouseButtonName(c.myIndex), c.myButton) << c.myIndex;
	}
}

TEST(QI_Input, AFormattedNameStaysValidUntilTheNextCallOfTheSameFunction)
{
	std::string key = QI_Input::GetKeyName(87);
	// This stays a bare pointer across the GetAxisName call, which would overwrite the text if the
	// two functions shared a buffer.
	const char* button = QI_Input::GetMouseButtonName(20);
	const char* axis = QI_Input::GetAxisName(9);
	EXPECT_STREQ(button, "button_20");
	EXPECT_STREQ(axis, "axis_9");
	EXPECT_EQ(key, "key_87");
	// The longest formatted name still fits its buffer.
	EXPECT_STREQ(QI_Input::GetKeyName(-2147483647 - 1), "key_-2147483648");
}
