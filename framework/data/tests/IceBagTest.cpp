/*
 * Checks that a QC_Bag over a compiled data file gives the same answers as the tree beneath it.
 * The tests load the fixture "sample.ice", or wrap a node of a tree they created themselves, then
 * read through the bag by name, dotted path, hash and index. They also pin down who keeps the tree
 * alive: a loaded bag shares the file with its member bags, while a wrapped one leaves deletion to
 * the caller. The captured log shows which layer reports a miss.
 */
#include "IceBag.h"

#include "DataTestSupport.h"
#include "Ice.h"
#include "QC_Bag.h"
#include "QC_Hash.h"

#include <gtest/gtest.h>

#include <string>

using DataTest::Lines;

namespace
{
	// Runs in the fixture folder, because the files are opened by relative name.
	class IceBagTest : public testing::Test
	{
	protected:
		IceBagTest() : myFolder(DataTest::FixtureFolder()) {}

		LogCapture myLog;
		DataTest::WorkingFolder myFolder;
	};
}

TEST_F(IceBagTest, ABagWalksTheLoadedTreeByNameHashAndIndex)
{
	QC_Bag root = IceBag::Load("sample.ice");
	ASSERT_TRUE(root.IsValid()) << myLog.Joined();
	EXPECT_EQ(root.GetNumMembers(), 4u);
	QC_Bag settings = root.GetMember("Settings", QC_Bag::FAIL_LOG);
	EXPECT_EQ(settings.GetMemberValueInt("myCount"), 42);
	// The default of 0 differs from the stored 1.5, so a lookup that fell back to it would be
	// noticed.
	EXPECT_EQ(settings.GetMemberValueFloat("myScale", QC_Bag::FAIL_LOG, 0.0f), 1.5f);
	EXPECT_STREQ(settings.GetMemberString("myWord"), "abc");
	EXPECT_EQ(std::u16string(settings.GetMemberLocString("myHelp")), u"Line one \nLine two");
	EXPECT_TRUE(settings.GetMember("myFlag", 1).GetValueBool());
	EXPECT_FALSE(settings.GetMember("myLowerFlag", 1).GetValueBool());

	EXPECT_STREQ(settings.GetName(), "") << "compiled data keeps only hashes";
	EXPECT_TRUE(settings.HasName("Settings"));
	EXPECT_EQ(settings.GetNameHash(), QC_HashString("Settings"));
	EXPECT_TRUE(root.GetMemberAtIndex(1).HasName("Units"));
	// The root has four members, so index 4 is the first one past the end.
	EXPECT_FALSE(root.GetMemberAtIndex(4).IsValid());
	EXPECT_STREQ(root.GetMemberHashed(QC_HashString("Later")).GetValue(), "5");
	EXPECT_EQ(root.GetMember("Units.tank.myArmor.myRear", 1).GetValueInt(), 20);

	// A bag on a reference answers for its target: the two members and the name are those of the
	// tank.
	QC_Bag link = root.GetMember("Links.myTank", 1);
	EXPECT_EQ(link.GetNumMembers(), 2u);
	EXPECT_TRUE(link.HasName("tank"));
	EXPECT_STREQ(link.GetMemberString("myName"), "Tank");
	// A reference to null still gives a valid bag, so callers must look at its name or members,
	// not at IsValid, to notice it.
	QC_Bag nothing = root.GetMember("Links.myNothing", 1);
	EXPECT_TRUE(nothing.IsValid());
	EXPECT_EQ(nothing.GetNameHash(), QC_HashString("NULL"));
	EXPECT_EQ(nothing.GetNumMembers(), 0u);
	EXPECT_EQ(nothing.GetValueFloat(), 0.0f);
	EXPECT_EQ(myLog.Lines(), Lines());
}

TEST_F(IceBagTest, AMissingMemberIsReportedByTheDataAndByTheBagUnlessSilent)
{
	QC_Bag root = IceBag::Load("sample.ice");
	QC_Bag settings = root.GetMember("Settings", 1);
	EXPECT_EQ(settings.GetMemberValueFloat("nope", QC_Bag::FAIL_LOG, 1.5f), 1.5f);
	EXPECT_EQ(myLog.CountContaining("Missing in sample.ice: nope"), 1);
	EXPECT_EQ(myLog.CountContaining("Failed to find member named 'nope'."), 1);
	myLog.Clear();
	EXPECT_EQ(settings.GetMemberValueFloat("nope", QC_Bag::FAIL_SILENT, 1.5f), 1.5f);
	EXPECT_FALSE(settings.GetMember("nope", QC_Bag::FAIL_SILENT).IsValid());
	// Two since the Clear: the value read and the GetMember call each miss once.
	EXPECT_EQ(myLog.CountContaining("Missing in sample.ice: nope"), 2) << "the data reports its miss whatever the fail mode";
	EXPECT_EQ(myLog.CountContaining("Failed to find member"), 0);
}

TEST_F(IceBagTest, AFileThatDoesNotLoadGivesAnInvalidBagAndOneLine)
{
	QC_Bag bag = IceBag::Load("not_there.ice");
	EXPECT_FALSE(bag.IsValid());
	EXPECT_EQ(myLog.CountContaining("Failed to load ice file 'not_there.ice'"), 1);
	EXPECT_EQ(myLog.CountContaining("Ice::Init(): failed to read file 'not_there.ice'"), 1);
}

TEST_F(IceBagTest, AMemberBagKeepsTheFileLoadedAfterTheRootBagGoes)
{
	QC_Bag member;
	{
		QC_Bag root = IceBag::Load("sample.ice");
		// The root bag ends with this block, so the reads below work only if the member bag holds
		// the file itself.
		member = root.GetMember("Units.tank.myArmor", 1);
	}
	EXPECT_EQ(member.GetMemberValueInt("myFront"), 80);
	EXPECT_STREQ(member.GetMemberAtIndex(1).GetValue(), "20");
	member.Release();
	EXPECT_FALSE(member.IsValid());
}

TEST_F(IceBagTest, AWrappedNodeIsReadWithoutBeingOwned)
{
	EXPECT_FALSE(IceBag::Wrap(nullptr).IsValid());
	Ice* root = Ice::Create("sample.ice");
	ASSERT_NE(root, nullptr);
	{
		QC_Bag bag = IceBag::Wrap(Ice::GetMember(root, "Settings", 1));
		EXPECT_TRUE(bag.HasName("Settings"));
		EXPECT_EQ(bag.GetMember("myPosition", 1).GetMemberValueFloat("myZ", 1, 0.0f), 3.0f);
	}
	// Read after the bag is gone; had the bag owned the node, this would touch freed memory.
	EXPECT_EQ(Ice::GetMemberValueInt(Ice::FAIL_LOG, "Settings.myCount", root), 42) << "the tree outlives its bags";
	Ice::Delete(root);
}

TEST_F(IceBagTest, TheIceFactoryIsRegisteredAndLoadsBags)
{
	QC_BagImplFactory* factory = nullptr;
	for (u32 i = 0; i < QC_BagImplFactory::GetFactoryCount(); ++i)
	{
		QC_BagImplFactory* entry = QC_BagImplFactory::GetFactory(i);
		// Entries may be null, so the pointer is tested before its extension is read.
		if (entry && std::string(entry->GetExtension()) == ".ice")
			factory = entry;
	}
	ASSERT_NE(factory, nullptr);
	QC_Bag bag;
	factory->Load(bag, "sample.ice");
	EXPECT_EQ(bag.GetNumMembers(), 4u);
}
