/*
 * Tests the advanced graphics page, whose settings are rows of one option list. A test sets the
 * live options or the display first, opens the page by way of the basic page, changes a row's
 * combo box or check box, and then applies. Apply writes the rows to the live options and raises
 * the confirmation, which can take the change back. Rows are found by key through the page's own
 * line table, so the tests depend neither on row numbers nor on labels.
 */
#include "PL_OptionsTestSupport.h"

#include "PL_OptionsVisualAdvancedHandler.h"
#include "PL_OptionsVisualHandler.h"

#include "QG_CheckBox.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_OptionList.h"

class PL_OptionsAdvancedTest : public PL_OptionsTest
{
protected:
	void SetUp() override
	{
		PL_OptionsTest::SetUp();
		// Done before Open, as the list is built from the display and the live options. A test
		// that needs other values changes them between SetUp and Open.
		SetUpDisplay();
	}
	void Open()
	{
		MakeOptionsScreens("OptionsGraphicsBasic");
		// Enters through the basic page's button, the way a player does, and so also runs the
		// hand-over between the two pages.
		Send("OptionsGraphicsBasic", "myButton_Advanced", PL_FrontEndWidgets::FLAG_PRESSED);
		ASSERT_TRUE(IsActive("OptionsGraphicsAdvanced")) << myLog.Joined();
		myList = Widget<QG_OptionList>("OptionsGraphicsAdvanced", "myOptionList");
		ASSERT_NE(nullptr, myList);
		// The list must have one row for each entry of the line table, because Line uses an index
		// into that table as a row index.
		ASSERT_EQ(PL_OptionsVisualAdvancedHandler::GetLineCount(), s32(myList->myRows.size()));
	}
	const QG_OptionList::Row& Line(const char* aKey)
	{
		const s32 row = PL_OptionsVisualAdvancedHandler::FindLine(aKey);
		EXPECT_GE(row, 0) << aKey;
		return myList->myRows[size_t(row)];
	}
	// A static of the basic page's handler, used here for the advanced page too: the two pages
	// edit one working copy.
	PLCO_GameOptions& Working() { return *PL_OptionsVisualHandler::ourWorkingOptions; }
	void Apply() { Activated("OptionsGraphicsAdvanced", "myButton_Apply"); }

	// Points into the GUI and is not owned. It has to be fetched again once the page has rebuilt
	// its list.
	QG_OptionList* myList = nullptr;
};

TEST_F(PL_OptionsAdvancedTest, ChoiceLinesShowAndStoreTheirValues)
{
	myLive.myAnisotropicFiltering.myValue = 16;
	myLive.myFSAA.myValue = 8;
	myLive.myRefreshRate = 100;
	myLive.myWaterReflectionSize.myValue = 768;
	Open();
	// "AF_16x" shows for a stored value above 7 and stores 16.
	EXPECT_EQ(3, Line("Aniso").myComboBox->GetSelectedIndex());
	EXPECT_EQ(2, Line("FSAA").myComboBox->GetSelectedIndex());
	// 100 is not among the choices of this display, so the line falls back to its first entry, and
	// Apply then stores that entry's 60 in place of 100.
	EXPECT_EQ(0, Line("RefreshRate").myComboBox->GetSelectedIndex());
	EXPECT_EQ(2, Line("WRefSize").myComboBox->GetSelectedIndex());
	ASSERT_TRUE(Line("FSAA").myComboBox->SetSelectedIndex(3));
	Apply();
	EXPECT_TRUE(IsActive("AcceptVideoSettings"));
	EXPECT_EQ(16u, myLive.myAnisotropicFiltering.myValue);
	// A choice's index is not its value: entry 2 was shown for a stored 8, and entry 3 stores 9.
	EXPECT_EQ(9u, myLive.myFSAA.myValue);
	EXPECT_EQ(60u, myLive.myRefreshRate);
	EXPECT_EQ(768u, myLive.myWaterReflectionSize.myValue);
	// The confirmation is still open here. The event goes to the page by name, so a second Apply
	// works all the same and stores entry 2 as 4.
	ASSERT_TRUE(Line("Aniso").myComboBox->SetSelectedIndex(2));
	Apply();
	EXPECT_EQ(4u, myLive.myAnisotropicFiltering.myValue);
}

TEST_F(PL_OptionsAdvancedTest, EachLineIsWrittenByItsRowEvenWithoutLabels)
{
	// Without game text the rows have no labels to be told apart by, so a value can reach its
	// option only through the row's position.
	myNoGameTextFlag = true;
	myLive.myDecalsFlag.myValue = true;
	myLive.myGrassFlag.myValue = false;
	myLive.myVSyncFlag = false;
	Open();
	Line("Decals").myCheckBox->SetChecked(false);
	Line("Grass").myCheckBox->SetChecked(true);
	Line("VSync").myCheckBox->SetChecked(true);
	// Copied by value before Apply, so that the comparison below starts from the state the rows
	// were built from and not from what Apply has written.
	const PLCO_GameOptions before = Working();
	Apply();
	EXPECT_FALSE(myLive.myDecalsFlag.myValue);
	EXPECT_TRUE(myLive.myGrassFlag.myValue);
	EXPECT_TRUE(myLive.myVSyncFlag);
	// Nothing else changed.
	PLCO_GameOptions expected = before;
	expected.myDecalsFlag.myValue = false;
	expected.myGrassFlag.myValue = true;
	expected.myVSyncFlag = true;
	EXPECT_TRUE(expected == myLive);
}

TEST_F(PL_OptionsAdvancedTest, WithoutPixelShadersTheShaderEffectsAreDisabledAndCleared)
{
	// Set before Open, since the page decides while building the list which rows can be used. Both
	// live flags start as true so that their clearing can be seen.
	myDisplay.myMaxPixelShaderVersion = 0;
	myLive.myPostFXFlag.myValue = true;
	myLive.myZFeatherFlag.myValue = true;
	Open();
	// Without shader support a single choice is left in the shader version line.
	EXPECT_EQ(1, Line("PS").myComboBox->GetItemCount());
	for (const char* key : {"Craters", "ZF", "PostFX", "PostFXSS", "PostFXBloom", "PostFXHH", "TransAA"})
	{
		EXPECT_EQ(PL_FrontEndWidgets::STATE_DISABLED, Line(key).myCheckBox->GetState()) << key;
		EXPECT_FALSE(Line(key).myCheckBox->IsChecked()) << key;
	}
	// The cleared boxes reach the live options only with Apply.
	Apply();
	EXPECT_FALSE(myLive.myPostFXFlag.myValue);
	EXPECT_FALSE(myLive.myZFeatherFlag.myValue);
}

TEST_F(PL_OptionsAdvancedTest, UncheckingPostEffectsClearsItsSubEffectsAndCheckingEnablesThem)
{
	myLive.myUsePixelShaderVersion = 1;
	myLive.myPostFXFlag.myValue = true;
	myLive.myPostFXBloomFlag.myValue = true;
	Open();
	EXPECT_TRUE(Line("PostFXBloom").myCheckBox->IsChecked());
	Line("PostFX").myCheckBox->SetChecked(false);
	// SetChecked sends no event by itself. The event comes from the list as a whole, and on it the
	// page brings the dependent rows into line.
	Activated("OptionsGraphicsAdvanced", "myOptionList");
	for (const char* key : {"PostFXSS", "PostFXBloom", "PostFXHH"})
	{
		EXPECT_EQ(PL_FrontEndWidgets::STATE_DISABLED, Line(key).myCheckBox->GetState()) << key;
		EXPECT_FALSE(Line(key).myCheckBox->IsChecked()) << key;
	}
	Line("PostFX").myCheckBox->SetChecked(true);
	Activated("OptionsGraphicsAdvanced", "myOptionList");
	EXPECT_EQ(PL_FrontEndWidgets::STATE_NORMAL, Line("PostFXBloom").myCheckBox->GetState());
	// Checking the parent again enables the sub-effects but does not bring back their ticks: bloom
	// was on at the start and stays off now.
	EXPECT_FALSE(Line("PostFXBloom").myCheckBox->IsChecked());
}

TEST_F(PL_OptionsAdvancedTest, ARevertOfTheConfirmationRebuildsTheListFromTheLiveOptions)
{
	myLive.myGrassFlag.myValue = false;
	Open();
	Line("Grass").myCheckBox->SetChecked(true);
	Apply();
	ASSERT_TRUE(IsActive("AcceptVideoSettings"));
	EXPECT_TRUE(myLive.myGrassFlag.myValue);
	Activated("AcceptVideoSettings", "CancelButton");
	// Cancel restores the live options at once, while the page's rows follow on its next update.
	EXPECT_FALSE(myLive.myGrassFlag.myValue);
	EXPECT_TRUE(Handler("OptionsGraphicsAdvanced")->Update());
	myList = Widget<QG_OptionList>("OptionsGraphicsAdvanced", "myOptionList");
	EXPECT_FALSE(Line("Grass").myCheckBox->IsChecked());
}

// Apply on the advanced page: the confirmation stands over the page (the
// top of the manager's stack, drawn last and asked first), though the GUI
// file defines it before the page.
TEST_F(PL_OptionsAdvancedTest, TheConfirmationStandsOverThePage)
{
	Open();
	// Flips the box whatever it holds, so there is a change to apply without relying on a default.
	Line("Grass").myCheckBox->SetChecked(!Line("Grass").myCheckBox->IsChecked());
	Apply();
	ASSERT_TRUE(IsActive("AcceptVideoSettings"));
	QG_Gui* top = nullptr;
	// The manager's stack runs from bottom to top, so the last active GUI the loop meets is the
	// topmost one.
	for (s32 i = 0; i < myManager->GetGuiCount(); ++i)
		if (myManager->GetGuiAt(i)->myActiveFlag)
			top = myManager->GetGuiAt(i);
	ASSERT_NE(nullptr, top);
	EXPECT_EQ(Id("AcceptVideoSettings"), top->myId);
}
