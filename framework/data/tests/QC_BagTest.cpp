/*
 * Checks QC_Bag as a handle onto a tree served by a QC_BagImpl, and the table in which factories
 * register themselves. A stub implementation hands out a bag on its static root node, and members
 * taken from that bag are further bags on the same implementation. The stub raises a counter in
 * its destructor, so a test can tell which release ended the tree. The factory table is shared
 * static state, so its test counts the occupied entries before it adds its own.
 */
#include "QC_Bag.h"

#include "DataTestSupport.h"
#include "QC_BagImpl.h"
#include "QC_BagImplFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using DataTest::Lines;

namespace
{
	// A tree of one root with one member "child" (value "2.5"); counts its
	// deletions in a place the test owns.
	class CountingBagImpl : public QC_BagImpl
	{
	public:
		explicit CountingBagImpl(s32* aDeletions) : myDeletions(aDeletions) {}
		~CountingBagImpl() override { ++*myDeletions; }

		// Nothing here keeps or deletes the new object: the bag made on it holds it, and it goes
		// with the last bag on it.
		static QC_Bag MakeRoot(s32* aDeletions)
		{
			QC_Bag bag;
			CountingBagImpl* impl = new CountingBagImpl(aDeletions);
			impl->MakeBag(bag, &ourRoot);
			return bag;
		}

		// Word 0 of a bag holds the node address given to MakeBag; null there means the bag stands
		// on no node.
		bool IsValid(const QC_Bag& aBag) const override { return GetWord(aBag, 0) != nullptr; }
		const char* GetName(const QC_Bag& aBag) const override { return IsChild(aBag) ? "child" : "root"; }
		u32 GetNameHash(const QC_Bag& aBag) const override { return IsChild(aBag) ? 2 : 1; }
		// The std::string makes this a comparison of characters; two plain char pointers would be
		// compared by address.
		bool HasName(const QC_Bag& aBag, const char* aName) const override { return GetName(aBag) == std::string(aName); }
		const char* GetValue(const QC_Bag& aBag) const override { return IsChild(aBag) ? "2.5" : nullptr; }
		s32 GetValueInt(const QC_Bag& aBag) const override { return IsChild(aBag) ? 2 : 0; }
		f32 GetValueFloat(const QC_Bag& aBag) const override { return IsChild(aBag) ? 2.5f : 0.0f; }
		bool GetValueBool(const QC_Bag&) const override { return false; }
		const char16_t* GetValueLocString(const QC_Bag& aBag) const override { return IsChild(aBag) ? u"zwei" : nullptr; }
		u32 GetNumMembers(const QC_Bag& aBag) const override { return IsChild(aBag) ? 0 : 1; }
		// On a miss aOut stays as the caller passed it, so it must come in empty for the miss to
		// read as invalid. The lookups by name and by hash below follow the same rule.
		void GetMemberAtIndex(QC_Bag& aOut, const QC_Bag& aBag, u32 aIndex) override
		{
			if (!IsChild(aBag) && aIndex == 0)
				MakeBag(aOut, &ourChild);
		}
		void GetMember(QC_Bag& aOut, const QC_Bag& aBag, const char* aName) override
		{
			if (!IsChild(aBag) && std::string(aName) == "child")
				MakeBag(aOut, &ourChild);
		}
		void GetMemberHashed(QC_Bag& aOut, const QC_Bag& aBag, u32 aNameHash) override
		{
			// Has to agree with GetNameHash, which answers 2 for the child.
			if (!IsChild(aBag) && aNameHash == 2)
				MakeBag(aOut, &ourChild);
		}

	private:
		static bool IsChild(const QC_Bag& aBag) { return GetWord(aBag, 0) == &ourChild; }

		// The two nodes are told apart by address alone; the zeros stored in them are never read.
		static inline int ourRoot = 0;
		static inline int ourChild = 0;
		// The destructor writes through this pointer, so the counter must outlive the last bag on
		// the tree.
		s32* myDeletions;
	};

	class TestFactory : public QC_BagImplFactory
	{
	public:
		explicit TestFactory(const char* aExtension) : QC_BagImplFactory(aExtension) {}
		void Load(QC_Bag& aOut, const char*) override { aOut.Release(); }
	};

	const char FAILED_NAMED_X[] = "Failed to find member named 'x'.";
	const char FAILED[] = "Failed to find member.";
}

TEST(QC_Bag, AnInvalidBagReadsEmptyAndLogsUnlessSilent)
{
	struct Case
	{
		const char* myOperation;
		std::function<void(const QC_Bag&)> myCall;
		const char* myExpectedLine; // null: nothing logged
	};
	// The second argument of GetMember and GetMemberValueFloat decides whether a miss is logged: 2
	// keeps it quiet, while 0 and 1 are expected to log. A float reader hands back the caller's
	// default, here 1.5.
	const Case cases[] = {
		{"IsValid", [](const QC_Bag& b) { EXPECT_FALSE(b.IsValid()); }, nullptr},
		{"GetNumMembers", [](const QC_Bag& b) { EXPECT_EQ(b.GetNumMembers(), 0u); }, nullptr},
		{"GetNameHash", [](const QC_Bag& b) { EXPECT_EQ(b.GetNameHash(), 0u); }, nullptr},
		{"GetMemberAtIndex", [](const QC_Bag& b) { EXPECT_FALSE(b.GetMemberAtIndex(0).IsValid()); }, nullptr},
		{"GetMember silent", [](const QC_Bag& b) { EXPECT_FALSE(b.GetMember("x", 2).IsValid()); }, nullptr},
		{"GetMember", [](const QC_Bag& b) { EXPECT_FALSE(b.GetMember("x", 1).IsValid()); }, FAILED_NAMED_X},
		{"GetMemberValueFloat silent", [](const QC_Bag& b) { EXPECT_EQ(b.GetMemberValueFloat("x", 2, 1.5f), 1.5f); }, nullptr},
		{"GetMemberValueFloat", [](const QC_Bag& b) { EXPECT_EQ(b.GetMemberValueFloat("x", 0, 1.5f), 1.5f); }, FAILED_NAMED_X},
		{"GetMemberValueInt", [](const QC_Bag& b) { EXPECT_EQ(b.GetMemberValueInt("x"), 0); }, FAILED_NAMED_X},
		{"GetMemberString", [](const QC_Bag& b) { EXPECT_STREQ(b.GetMemberString("x"), ""); }, FAILED_NAMED_X},
		{"GetMemberLocString", [](const QC_Bag& b) { EXPECT_EQ(std::u16string(b.GetMemberLocString("x")), u""); }, FAILED_NAMED_X},
		{"GetValue", [](const QC_Bag& b) { EXPECT_STREQ(b.GetValue(), ""); }, FAILED},
		{"GetValueFloat", [](const QC_Bag& b) { EXPECT_EQ(b.GetValueFloat(), 0.0f); }, FAILED},
	};
	LogCapture log;
	QC_Bag bag;
	for (const Case& c : cases)
	{
		// Cleared before each call, so a line logged by one case can't count for the next.
		log.Clear();
		c.myCall(bag);
		Lines tails;
		// Cuts each line after its first "): ", which drops the varying prefix and keeps the later
		// one: "a(7): HandleFailure(): Failed to find member." becomes "HandleFailure(): Failed to
		// find member."
		for (const std::string& line : log.Lines())
			tails.push_back(line.substr(line.find("): ") + 3));
		// Whole lists are compared, so a second line or an unexpected one fails the case as well
		// as a missing one.
		EXPECT_EQ(tails, c.myExpectedLine ? Lines{std::string("HandleFailure(): ") + c.myExpectedLine} : Lines()) << c.myOperation;
	}
}

TEST(QC_Bag, MemberValueReadersReturnTheMembersValueAndReleaseIt)
{
	// Declared outside the inner block because the count is read after the root bag has gone.
	s32 deletions = 0;
	{
		LogCapture log;
		QC_Bag root = CountingBagImpl::MakeRoot(&deletions);
		EXPECT_TRUE(root.IsValid());
		// The default 9.0 differs from the member's 2.5, so a reader that fell back to it would
		// show.
		EXPECT_EQ(root.GetMemberValueFloat("child", 1, 9.0f), 2.5f);
		EXPECT_EQ(root.GetMemberValueInt("child"), 2);
		EXPECT_STREQ(root.GetMemberString("child"), "2.5");
		EXPECT_EQ(std::u16string(root.GetMemberLocString("child")), u"zwei");
		EXPECT_STREQ(root.GetValue(), "") << "a null text from the implementation reads empty";
		EXPECT_TRUE(root.GetMemberHashed(2).HasName("child"));
		EXPECT_STREQ(root.GetMemberAtIndex(0).GetName(), "child");
		EXPECT_EQ(log.Lines(), Lines());
		// The readers have made and dropped several member bags by now; the root bag alone must
		// still hold the tree.
		EXPECT_EQ(deletions, 0);
	}
	EXPECT_EQ(deletions, 1) << "the temporary members were released, and the root with them";
}

TEST(QC_Bag, TheImplementationGoesWithTheLastBagTakenFromIt)
{
	s32 deletions = 0;
	QC_Bag root = CountingBagImpl::MakeRoot(&deletions);
	// This bag stands on the child node but holds the same implementation, so it keeps the whole
	// tree, just as a bag on the root does.
	QC_Bag member = root.GetMember("child", 1);
	QC_Bag copy(member);
	QC_Bag assigned;
	assigned = root;
	// Four bags hold the tree before this line. Releasing root, assigned and member leaves copy as
	// the one holder, and the count must still be 0.
	root.Release();
	EXPECT_FALSE(root.IsValid());
	member = member;
	assigned.Release();
	member.Release();
	EXPECT_EQ(deletions, 0);
	EXPECT_EQ(copy.GetValueFloat(), 2.5f);
	// Here copy is the last holder. An assignment that let go of the old tree before taking the
	// source would delete the tree it is about to take.
	copy = copy;
	EXPECT_EQ(deletions, 0) << "assigning the last bag to itself keeps its tree";
	copy = QC_Bag();
	EXPECT_EQ(deletions, 1);
}

TEST(QC_BagImplFactory, TheTableTakesEightAndAFreedEntryIsReused)
{
	std::vector<std::unique_ptr<TestFactory>> factories;
	auto IsRegistered = [](const QC_BagImplFactory* aFactory) {
		for (u32 i = 0; i < QC_BagImplFactory::GetFactoryCount(); ++i)
		{
			if (QC_BagImplFactory::GetFactory(i) == aFactory)
				return true;
		}
		return false;
	};
	// Factories from elsewhere in the program may already sit in the table, and a freed entry
	// reads null, so the occupied ones are counted.
	u32 used = 0;
	for (u32 i = 0; i < QC_BagImplFactory::GetFactoryCount(); ++i)
		used += QC_BagImplFactory::GetFactory(i) ? 1 : 0;
	// The <= makes one factory more than there is room for. With 1 entry used, i runs from 1 to 8
	// and makes 8 factories for 7 free entries.
	for (u32 i = used; i <= QC_BagImplFactory::MAX_FACTORIES; ++i)
		factories.push_back(std::make_unique<TestFactory>(".t"));
	EXPECT_EQ(QC_BagImplFactory::GetFactoryCount(), 8u);
	// Stops before the last factory, the one that found the table full.
	for (std::size_t i = 0; i + 1 < factories.size(); ++i)
		EXPECT_TRUE(IsRegistered(factories[i].get())) << i;
	EXPECT_FALSE(IsRegistered(factories.back().get())) << "the ninth is left out";

	const QC_BagImplFactory* freed = factories[0].get();
	// The index is looked up while the factory still lives, so that the checks after the reset can
	// watch the same entry turn null and fill again.
	u32 freedIndex = 0;
	while (QC_BagImplFactory::GetFactory(freedIndex) != freed)
		++freedIndex;
	factories[0].reset();
	EXPECT_EQ(QC_BagImplFactory::GetFactory(freedIndex), nullptr);
	// The count doesn't shrink when an entry is freed, so whoever walks the table must expect null
	// entries.
	EXPECT_EQ(QC_BagImplFactory::GetFactoryCount(), 8u);
	factories[0] = std::make_unique<TestFactory>(".a-very-long-extension");
	EXPECT_EQ(QC_BagImplFactory::GetFactory(freedIndex), factories[0].get());
	// The factory keeps the first 15 characters of a longer extension.
	EXPECT_STREQ(factories[0]->GetExtension(), ".a-very-long-ex");
}
