/*
 * Tests a message list with a cursor on the message now being shown. AddItem appends, GetCurrent
 * returns the item under the cursor and Next moves it on, until the index becomes -1 because
 * nothing is left. The fixture's tests work on the global list, created before and destroyed after
 * each of them; the others pass a list of their own or null.
 */
#include "PLCO_OptionList.h"

#include <gtest/gtest.h>

namespace
{
	// Each test starts and ends without a global list.
	class PLCO_OptionListGlobal : public ::testing::Test
	{
	protected:
		void SetUp() override { myList = PLCO_OptionList::CreateInstance(); }
		void TearDown() override { PLCO_OptionList::DestroyInstance(); }

		PLCO_OptionList* myList = nullptr;
	};
}

TEST_F(PLCO_OptionListGlobal, ThreeMessagesAreShownInOrderAndThenNoneIsCurrent)
{
	ASSERT_TRUE(PLCO_OptionList::AddItem(u"lost connection", myList, 19));
	ASSERT_TRUE(PLCO_OptionList::AddItem(u"log-in failed", myList, 18));
	// Null text is accepted and stored as an empty string; the code still tells the messages
	// apart.
	ASSERT_TRUE(PLCO_OptionList::AddItem(nullptr, myList, 16));

	PLCO_OptionList::Item* item = PLCO_OptionList::GetCurrent(myList);
	ASSERT_NE(item, nullptr);
	EXPECT_EQ(item->myCode, 19);
	EXPECT_EQ(item->myText, u"lost connection");
	EXPECT_TRUE(item->myEnabledFlag);
	EXPECT_TRUE(item->mySecondText.empty());

	item = PLCO_OptionList::Next(myList);
	ASSERT_NE(item, nullptr);
	EXPECT_EQ(item->myCode, 18);
	item = PLCO_OptionList::Next(myList);
	ASSERT_NE(item, nullptr);
	EXPECT_EQ(item->myCode, 16);
	EXPECT_TRUE(item->myText.empty());

	// The cursor has gone 0, 1, 2 and now drops to -1.
	EXPECT_EQ(PLCO_OptionList::Next(myList), nullptr);
	EXPECT_EQ(myList->GetCurrentIndex(), -1);
	EXPECT_EQ(PLCO_OptionList::GetCurrent(myList), nullptr);
	// Calling Next again stays at -1; it does not wrap round to the first message.
	EXPECT_EQ(PLCO_OptionList::Next(myList), nullptr);
	EXPECT_EQ(myList->GetCurrentIndex(), -1);
}

TEST_F(PLCO_OptionListGlobal, AMessageAddedAfterTheListRanOutBecomesCurrent)
{
	ASSERT_TRUE(PLCO_OptionList::AddItem(u"first", myList, 2));
	EXPECT_EQ(PLCO_OptionList::Next(myList), nullptr);
	ASSERT_TRUE(PLCO_OptionList::AddItem(u"second", myList, 3));
	PLCO_OptionList::Item* item = PLCO_OptionList::GetCurrent(myList);
	ASSERT_NE(item, nullptr);
	EXPECT_EQ(item->myCode, 3);
	// Index 1, not 0: a message that has been passed stays in the list, so the new one is appended
	// behind it and the cursor jumps there.
	EXPECT_EQ(myList->GetCurrentIndex(), 1);
}

TEST_F(PLCO_OptionListGlobal, AMessageWaitsBehindTheCurrentOne)
{
	ASSERT_TRUE(PLCO_OptionList::AddItem(u"a", myList, 5));
	ASSERT_TRUE(PLCO_OptionList::AddItem(u"b", myList, 7));
	// Adding moves the cursor only when nothing is current.
	EXPECT_EQ(PLCO_OptionList::GetCurrent(myList)->myCode, 5);
}

TEST_F(PLCO_OptionListGlobal, AnEmptyListHasNoCurrentItem)
{
	EXPECT_EQ(PLCO_OptionList::GetCurrent(myList), nullptr);
	EXPECT_EQ(PLCO_OptionList::Next(myList), nullptr);
	EXPECT_EQ(myList->GetCurrentIndex(), -1);
}

TEST_F(PLCO_OptionListGlobal, CreatingTwiceGivesTheSameList)
{
	// A second call must return the existing list; a new one would leave earlier pointers such as
	// myList behind.
	EXPECT_EQ(PLCO_OptionList::CreateInstance(), myList);
}

// Reset deletes the items it drops; a sanitizer build reports the leak otherwise.
TEST_F(PLCO_OptionListGlobal, ResetEmptiesTheListAndItsTitle)
{
	myList->SetTitle("last.replay");
	ASSERT_TRUE(PLCO_OptionList::AddItem(u"a", myList, 19));
	ASSERT_TRUE(PLCO_OptionList::AddItem(u"b", myList, 19));
	PLCO_OptionList::Reset();
	EXPECT_EQ(myList->GetCount(), 0u);
	EXPECT_EQ(myList->GetCurrentIndex(), -1);
	EXPECT_STREQ(myList->GetTitle(), "");
	EXPECT_EQ(PLCO_OptionList::GetCurrent(myList), nullptr);
	// Reset empties the global list without destroying it, so myList stays valid and can be filled
	// again.
	ASSERT_TRUE(PLCO_OptionList::AddItem(u"c", myList, 15));
	EXPECT_EQ(PLCO_OptionList::GetCurrent(myList)->myCode, 15);
}

TEST(PLCO_OptionList, AnEmbeddedListIsClearedAndReusable)
{
	PLCO_OptionList list;
	// A list that does not come from CreateInstance is set up with Init before its first use.
	PLCO_OptionList::Init(&list);
	ASSERT_TRUE(PLCO_OptionList::AddItem(u"x", &list, 2));
	// Clear drops the items only; the list object itself belongs to the caller, here the stack.
	PLCO_OptionList::Clear(&list);
	EXPECT_EQ(list.GetCount(), 0u);
	EXPECT_EQ(PLCO_OptionList::GetCurrent(&list), nullptr);
	ASSERT_TRUE(PLCO_OptionList::AddItem(u"y", &list, 3));
	EXPECT_EQ(PLCO_OptionList::GetCurrent(&list)->myCode, 3);
}

TEST(PLCO_OptionList, ANullListIsRefused)
{
	// Null is answered with false or nullptr, so callers may pass on a global list that does not
	// exist.
	EXPECT_FALSE(PLCO_OptionList::AddItem(u"x", nullptr, 2));
	EXPECT_EQ(PLCO_OptionList::GetCurrent(nullptr), nullptr);
	EXPECT_EQ(PLCO_OptionList::Next(nullptr), nullptr);
}
