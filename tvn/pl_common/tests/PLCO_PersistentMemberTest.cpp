/*
 * Checks the exact bytes that persistent members save as, and what a load does with good, damaged
 * and dangling records. Each small type registers its fields in its constructor and then calls
 * LoadMembers, so building an object with the id found in the stream is what restores it. The
 * fixture tests compare SaveStream with hand-made bytes or feed such bytes to StartLoadFrom, build
 * the objects, and let FinishLoad give the verdict. They share the static manager, the clock and
 * the recorded log, so objects from a save must be gone before their ids are built again. The last
 * tests use dynamic member records alone, without the fixture.
 */
#include "PLCO_Persistent.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PersistenceTestSupport.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>

namespace
{
	using PLCO_PersistenceTest::ourClock;
	using PLCO_PersistenceTest::Text;
	using PLCO_PersistenceTest::U32;

	// Copies the float's bits instead of converting its value, so 25.0f becomes 0x41C80000 and is
	// written as 00 00 C8 41.
	std::string F32(f32 aValue)
	{
		u32 bits = 0;
		std::memcpy(&bits, &aValue, sizeof(bits));
		return U32(bits);
	}

	class MemberClock : public PLCO_Persistent<MemberClock>
	{
	public:
		// This text stands for the type in the stream and in log lines, so the expected bytes and
		// messages in the tests repeat it.
		static constexpr const char* ourPersistentTypeName = "MemberClock";

		explicit MemberClock(u32 anId = 0)
			: PLCO_Persistent<MemberClock>(anId)
		{
			AddTimeMember("myTime", &myTime);
			// Must come after the field is registered, as it fills registered fields. The
			// initializer of myTime has already run by then and cannot overwrite a loaded value.
			LoadMembers();
		}

		f32 myTime = 0.0f;
	};

	class MemberLink : public PLCO_Persistent<MemberLink>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "MemberLink";

		// aDefault is in the field before LoadMembers runs, which lets a test see whether a load
		// without a reference leaves the field alone.
		explicit MemberLink(u32 anId = 0, PLCO_PersistentBase* aDefault = nullptr)
			: PLCO_Persistent<MemberLink>(anId)
			, myTarget(aDefault)
		{
			AddPointerMember("myTarget", &myTarget);
			LoadMembers();
		}

		// May still be null after construction during a load: the reference is filled in once the
		// object it names has been built.
		PLCO_PersistentBase* myTarget;
	};

	// A persistent type without members.
	class MemberPlain : public PLCO_Persistent<MemberPlain>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "MemberPlain";
	};

	class MemberBytes : public PLCO_Persistent<MemberBytes>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "MemberBytes";

		explicit MemberBytes(u32 anId = 0)
			: PLCO_Persistent<MemberBytes>(anId)
		{
			AddMemoryMember("myBlock", &myBlock);
			AddMemoryMember("myCount", &myCount);
			// False when any record was refused, though the remaining members are still loaded.
			myLoadedFlag = LoadMembers();
		}

		struct Block
		{
			s32 myValues[3];
		};
		static_assert(sizeof(Block) == 12, "saved as its bytes");

		// Nonzero start values let a test tell an untouched block from one that was cleared or
		// partly written.
		Block myBlock = {{1, 2, 3}};
		u16 myCount = 5;
		bool myLoadedFlag = false;
	};

	// An index into a table of 4 and a table of slots, each below 16 or 255.
	class MemberBounded : public PLCO_Persistent<MemberBounded>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "MemberBounded";

		explicit MemberBounded(u32 anId = 0)
			: PLCO_Persistent<MemberBounded>(anId)
		{
			// Both bounds are inclusive: 0 and 3 load, -1 and 4 are refused.
			AddBoundedMemoryMember("myIndex", &myIndex, 0, 3);
			// The check sees the whole array, so one bad slot refuses both: {2, {0, 254}} fails on
			// its second slot and mySlots keeps {0, 0}.
			AddCheckedMemoryMember("mySlots", &mySlots, [](const u8(&someSlots)[2]) {
				for (u8 slot : someSlots)
				{
					if (slot >= 16 && slot != 255)
						return false;
				}
				return true;
			});
			myLoadedFlag = LoadMembers();
		}

		s16 myIndex = 1;
		u8 mySlots[2] = {0, 0};
		bool myLoadedFlag = false;
	};

	// Flags registered in each way a flag can be: typed, an array of flags,
	// the raw form given the field, and the checked form.
	class MemberFlags : public PLCO_Persistent<MemberFlags>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "MemberFlags";

		explicit MemberFlags(u32 anId = 0)
			: PLCO_Persistent<MemberFlags>(anId)
		{
			AddMemoryMember("myFlag", &myFlag);
			AddMemoryMember("myFlags", &myFlags);
			AddMemoryMember("myRawFlag", &myRawFlag, 1);
			// The predicate accepts only false, so it is stricter than the flag rule, under which
			// a byte of 1 is valid too.
			AddCheckedMemoryMember("myCheckedFlag", &myCheckedFlag, [](bool aFlag) { return !aFlag; });
			// Saved without its last field.
			(void)AddFlaggedMemoryMember("myMotion", &myMotion, u32(offsetof(Motion, myUnsaved)),
				std::array<u32, 2>{u32(offsetof(Motion, myMovingFlag)), u32(offsetof(Motion, myBrakingFlag))});
			myLoadedFlag = LoadMembers();
		}

		// A record with flags among other fields.
		struct Motion
		{
			f32 mySpeed;
			bool myMovingFlag;
			bool myBrakingFlag;
			u8 myCount;
			// Named and set to zero so that the eighth saved byte has a known value; unnamed
			// padding would make the byte comparison unreliable.
			u8 myPadding;
			// Starts at offset 8, where the saved bytes end. The save test sets it to 1.0f and
			// expects no trace of it in the stream.
			f32 myUnsaved;
		};
		static_assert(offsetof(Motion, myMovingFlag) == 4 && offsetof(Motion, myUnsaved) == 8, "saved as its first 8 bytes");

		bool myFlag = false;
		bool myFlags[2] = {false, false};
		bool myRawFlag = false;
		bool myCheckedFlag = false;
		Motion myMotion = {0.0f, false, false, 0, 0, 0.0f};
		bool myLoadedFlag = false;
	};

	class PLCO_PersistentMemberTest : public PLCO_PersistenceTest::Fixture
	{
	protected:
		// The stream of one object of aType, id 1, with the given member records.
		static std::string OneLump(const char* aType, u32 aMemberCount, const std::string& aRecords)
		{
			// Each record in aRecords starts with a tag and the member's name. Tag 1 goes on with
			// a byte count and the bytes, tag 2 with the target's type name and id, and tags 4 and
			// 5 with a time as a float. aMemberCount must match the number of records passed.
			return U32(1) + Text(aType) + U32(1) + U32(1) + U32(aMemberCount) + aRecords + U32(0);
		}
	};
}

TEST_F(PLCO_PersistentMemberTest, TimesAreSavedRelativeToTheClockAndPastMomentsStayInThePast)
{
	struct Case
	{
		f32 mySaveClock;
		f32 myTime;
		u32 myTag;
		f32 myStored;
		f32 myLoadClock;
		f32 myLoaded;
	};
	// The stored value is the time minus the save clock, and loading adds the load clock: 125 -
	// 100 = 25, then 25 + 7 = 32. A past time gets tag 5: 40 - 100 = -60, then 500 - 60 = 440. The
	// separate tag keeps a negative difference apart from the -1 that tag 4 stores for "no time".
	const Case cases[] = {
		{100.0f, 125.0f, 4, 25.0f, 7.0f, 32.0f},
		{100.0f, 100.0f, 4, 0.0f, 7.0f, 7.0f},
		{100.0f, -1.0f, 4, -1.0f, 7.0f, -1.0f},       // "no time" passes unchanged
		{100.0f, -1.0f, 4, -1.0f, 900.0f, -1.0f},
		{100.0f, 40.0f, 5, -60.0f, 500.0f, 440.0f},   // a minute before the save, a minute before the load
		{100.0f, 0.0f, 5, -100.0f, 300.0f, 200.0f},
		{100.0f, 40.0f, 5, -60.0f, 7.0f, -53.0f},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myTime);
		std::string stream;
		{
			// Lives only in this inner scope, so the saved object is gone before id 1 is built
			// again from the stream.
			MemberClock clock;
			clock.myTime = test.myTime;
			// Must be set before the save, which subtracts the clock's current value from the
			// time.
			ourClock = test.mySaveClock;
			stream = SaveStream();
		}
		EXPECT_EQ(stream, OneLump("MemberClock", 1, U32(test.myTag) + Text("myTime") + F32(test.myStored)));
		ourClock = test.myLoadClock;
		ASSERT_TRUE(StartLoadFrom(stream));
		MemberClock loaded(1);
		EXPECT_EQ(loaded.myTime, test.myLoaded);
		EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad());
	}
}

TEST_F(PLCO_PersistentMemberTest, ARawRecordOfAnotherSizeIsRefusedAndFailsTheLoad)
{
	// Gives myBlock 8 bytes where the field has 12, followed by a sound myCount of 9. The explicit
	// length 2 keeps the zero byte, at which a plain literal would end.
	const std::string records = U32(1) + Text("myBlock") + U32(8) + U32(70) + U32(80)
		+ U32(1) + Text("myCount") + U32(2) + std::string("\x09\x00", 2);
	// Makes the type known before the load starts, as no object of it has been built in this test
	// yet.
	PLCO_PersistentInstanceManager<MemberBytes>::Register();
	ASSERT_TRUE(StartLoadFrom(OneLump("MemberBytes", 2, records)));
	{
		MemberBytes bytes(1);
		EXPECT_FALSE(bytes.myLoadedFlag);
		EXPECT_EQ(bytes.myBlock.myValues[0], 1);
		EXPECT_EQ(bytes.myBlock.myValues[2], 3);
		EXPECT_EQ(bytes.myCount, 9) << "the other members still load";
		EXPECT_EQ(CountLines("member myBlock was saved with 8 bytes but holds 12"), 1) << AllLines();
		EXPECT_FALSE(PLCO_PersistenceManager::FinishLoad());
		EXPECT_EQ(CountLines("objects failed to take their saved state"), 1) << AllLines();
	}

	// The next load starts clean.
	ASSERT_TRUE(StartLoadFrom(OneLump("MemberBytes", 1, U32(1) + Text("myCount") + U32(2) + std::string("\x0b\x00", 2))));
	// The lump has no record for myBlock, yet LoadMembers returns true: a member missing from the
	// stream is no failure and keeps its initial value.
	MemberBytes again(1);
	EXPECT_TRUE(again.myLoadedFlag);
	EXPECT_EQ(again.myCount, 11);
	EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad());
}

TEST_F(PLCO_PersistentMemberTest, ACheckedRecordOutOfItsRangeIsRefusedAndFailsTheLoad)
{
	const struct
	{
		s16 myIndex;
		u8 mySlots[2];
		bool myLoadedFlag;
		const char* myRefused;
	} cases[] = {
		{0, {0, 15}, true, nullptr},
		{3, {255, 3}, true, nullptr},
		{4, {0, 0}, false, "member myIndex holds a value out of range"},
		{-1, {0, 0}, false, "member myIndex holds a value out of range"},
		{2, {16, 0}, false, "member mySlots holds a value out of range"},
		{2, {0, 254}, false, "member mySlots holds a value out of range"},
	};
	PLCO_PersistentInstanceManager<MemberBounded>::Register();
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myIndex);
		// Several cases expect the same message exactly once, so lines from earlier cases must go
		// first.
		myLog->Clear();
		// Copies the fields' bytes as they lie in memory, which matches the stream on a
		// little-endian machine: index 4 gives 04 00.
		const std::string records = U32(1) + Text("myIndex") + U32(2) + std::string(reinterpret_cast<const char*>(&c.myIndex), 2)
			+ U32(1) + Text("mySlots") + U32(2) + std::string(reinterpret_cast<const char*>(c.mySlots), 2);
		ASSERT_TRUE(StartLoadFrom(OneLump("MemberBounded", 2, records)));
		MemberBounded bounded(1);
		EXPECT_EQ(bounded.myLoadedFlag, c.myLoadedFlag);
		EXPECT_EQ(PLCO_PersistenceManager::FinishLoad(), c.myLoadedFlag);
		if (c.myRefused)
		{
			EXPECT_EQ(CountLines(c.myRefused), 1) << AllLines();
		}
		// A refused value is never taken: every field holds a usable value.
		EXPECT_GE(bounded.myIndex, 0);
		EXPECT_LE(bounded.myIndex, 3);
		for (u8 slot : bounded.mySlots)
			EXPECT_TRUE(slot < 16 || slot == 255);
	}
}

TEST_F(PLCO_PersistentMemberTest, AFlagIsSavedAsOneByteAndLoadsOnlyFromZeroOrOne)
{
	PLCO_PersistentInstanceManager<MemberFlags>::Register();
	{
		MemberFlags flags;
		flags.myFlag = true;
		flags.myFlags[1] = true;
		flags.myMotion.myBrakingFlag = true;
		flags.myMotion.myUnsaved = 1.0f;
		// Records follow the order of registration. In myMotion only the byte at offset 5,
		// myBrakingFlag, is 1.
		const std::string expected = OneLump("MemberFlags", 5,
			U32(1) + Text("myFlag") + U32(1) + std::string("\x01", 1)
			+ U32(1) + Text("myFlags") + U32(2) + std::string("\x00\x01", 2)
			+ U32(1) + Text("myRawFlag") + U32(1) + std::string("\x00", 1)
			+ U32(1) + Text("myCheckedFlag") + U32(1) + std::string("\x00", 1)
			+ U32(1) + Text("myMotion") + U32(8) + std::string("\x00\x00\x00\x00\x00\x01\x00\x00", 8));
		EXPECT_EQ(SaveStream(), expected);
	}

	const struct
	{
		const char* myName;
		// In the myMotion rows the first four bytes are 1.0f and the next two are the flags. The 7
		// in the accepted row lands in myCount, which is not listed as a flag and so may exceed 1.
		std::string myBytes;
		const char* myRefused; // null: the value loads
	} cases[] = {
		{"myFlag", std::string("\x01", 1), nullptr},
		{"myFlag", std::string("\x02", 1), "member myFlag holds a value out of range"},
		{"myFlag", std::string("\xff", 1), "member myFlag holds a value out of range"},
		{"myFlags", std::string("\x01\x01", 2), nullptr},
		{"myFlags", std::string("\x01\x80", 2), "member myFlags holds a value out of range"},
		{"myRawFlag", std::string("\x01", 1), nullptr},
		{"myRawFlag", std::string("\x41", 1), "member myRawFlag holds a value out of range"},
		{"myCheckedFlag", std::string("\x00", 1), nullptr},
		{"myCheckedFlag", std::string("\x03", 1), "member myCheckedFlag holds a value out of range"},
		{"myMotion", std::string("\x00\x00\x80\x3f\x01\x01\x07\x00", 8), nullptr},
		{"myMotion", std::string("\x00\x00\x80\x3f\x02\x00\x00\x00", 8), "member myMotion holds a value out of range"},
		{"myMotion", std::string("\x00\x00\x80\x3f\x00\xff\x00\x00", 8), "member myMotion holds a value out of range"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.myName) + " " + std::to_string(u8(c.myBytes.back())));
		myLog->Clear();
		const std::string record = U32(1) + Text(c.myName) + U32(u32(c.myBytes.size())) + c.myBytes;
		// Carries one of the five registered members, so the other four keep their initial values
		// in each case.
		ASSERT_TRUE(StartLoadFrom(OneLump("MemberFlags", 1, record)));
		MemberFlags flags(1);
		const bool loadedFlag = c.myRefused == nullptr;
		EXPECT_EQ(flags.myLoadedFlag, loadedFlag);
		EXPECT_EQ(PLCO_PersistenceManager::FinishLoad(), loadedFlag);
		if (c.myRefused)
		{
			EXPECT_EQ(CountLines(c.myRefused), 1) << AllLines();
		}
		// Every field holds a flag's byte, whatever the stream held.
		const bool* fields[] = {&flags.myFlag, &flags.myFlags[0], &flags.myFlags[1], &flags.myRawFlag, &flags.myCheckedFlag,
			&flags.myMotion.myMovingFlag, &flags.myMotion.myBrakingFlag};
		for (const bool* field : fields)
		{
			u8 byte = 0;
			// Looks at the raw byte, because reading a bool that holds neither 0 nor 1 is
			// undefined and could hide the bad value.
			std::memcpy(&byte, field, 1);
			EXPECT_LE(byte, 1);
		}
		// True only in the row that loads 1 into myFlag; a refused byte must leave it false.
		EXPECT_EQ(flags.myFlag, loadedFlag && std::strcmp(c.myName, "myFlag") == 0);
	}
}

TEST_F(PLCO_PersistentMemberTest, AFlagRegisteredWithAnotherByteCountIsRefused)
{
	MemberPlain owner;
	bool flag = false;
	// A bool is one byte here, so a count of 4 would reach past the flag. The refusal adds no
	// member, as the count of 0 shows.
	EXPECT_FALSE(owner.AddMemoryMember("myWideFlag", &flag, 4));
	EXPECT_EQ(owner.GetMemberCount(), 0);
	EXPECT_EQ(CountLines("flag member 'myWideFlag' registered with 4 bytes"), 1) << AllLines();
	// A record's flag must lie in the bytes saved, and those in the record.
	struct
	{
		s32 myValue;
		bool myFlag;
	} record = {0, false};
	// myFlag lies at offset 4, while 4 saved bytes cover only offsets 0 to 3.
	EXPECT_FALSE(owner.AddFlaggedMemoryMember("myShortRecord", &record, 4, std::array<u32, 1>{4}));
	// The record is 8 bytes long, so 12 would run past its end even though the flag lies within
	// the count.
	EXPECT_FALSE(owner.AddFlaggedMemoryMember("myLongRecord", &record, 12, std::array<u32, 1>{4}));
	EXPECT_EQ(owner.GetMemberCount(), 0);
	EXPECT_EQ(CountLines("member 'myShortRecord' of 4 bytes leaves a flag outside its saved bytes"), 1) << AllLines();
	EXPECT_EQ(CountLines("member 'myLongRecord' of 12 bytes leaves a flag outside its saved bytes"), 1) << AllLines();
}

TEST_F(PLCO_PersistentMemberTest, APointerToADestroyedObjectIsSavedAsNoReference)
{
	// The reference held before the target went is not written either: it
	// came from a load and now names nothing, or something else.
	PLCO_PersistentInstanceManager<MemberClock>::Register();
	PLCO_PersistentInstanceManager<MemberLink>::Register();
	// Names MemberClock 3 as the target of link 1. The link is built first, so its pointer can
	// only be filled when the clock appears.
	ASSERT_TRUE(StartLoadFrom(OneLump("MemberLink", 1, U32(2) + Text("myTarget") + Text("MemberClock") + U32(3))));
	auto link = std::make_unique<MemberLink>(1);
	auto target = std::make_unique<MemberClock>(3);
	ASSERT_EQ(link->myTarget, static_cast<PLCO_PersistentBase*>(target.get()));
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad());

	target.reset();
	// Save still returns true here: the invalid pointer is logged and written as an empty type
	// name with id 0, and the save goes on.
	const std::string stream = SaveStream(true);
	EXPECT_EQ(stream, OneLump("MemberLink", 1, U32(2) + Text("myTarget") + Text("") + U32(0)));
	EXPECT_EQ(CountLines("MemberLink(1)::myTarget -> MemberClock(3) INVALID"), 1) << AllLines();
	EXPECT_EQ(CountLines("MemberLink[1].myTarget had no pointer target."), 1) << AllLines();
	EXPECT_EQ(CountLines("failed to find object for current pointer"), 1) << AllLines();
	EXPECT_EQ(CountLines("Save(): failed to validate pointers"), 1) << AllLines();
}

TEST_F(PLCO_PersistentMemberTest, ANullPointerSavesNoReferenceAndLoadsWithoutTouchingTheField)
{
	// Exists during the save below, yet the expected stream holds only the MemberLink lump: this
	// object without members adds nothing to it.
	MemberPlain other;
	{
		MemberLink link;
		EXPECT_EQ(SaveStream(), OneLump("MemberLink", 1, U32(2) + Text("myTarget") + Text("") + U32(0)));
	}
	ASSERT_TRUE(StartLoadFrom(OneLump("MemberLink", 1, U32(2) + Text("myTarget") + Text("") + U32(0))));
	MemberLink loaded(1, &other);
	EXPECT_EQ(loaded.myTarget, static_cast<PLCO_PersistentBase*>(&other));
	EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad());
	// Checked again because references may be filled in at any point until the load has finished.
	EXPECT_EQ(loaded.myTarget, static_cast<PLCO_PersistentBase*>(&other));
}

TEST_F(PLCO_PersistentMemberTest, APointerWhoseTargetIsNeverRebuiltFailsTheEndOfTheLoad)
{
	PLCO_PersistentInstanceManager<MemberLink>::Register();
	ASSERT_TRUE(StartLoadFrom(OneLump("MemberLink", 1, U32(2) + Text("myTarget") + Text("MemberClock") + U32(4))));
	MemberLink link(1);
	// Has the right type but id 3 instead of 4, so it must not be taken as the target.
	MemberClock wrongId(3);
	EXPECT_EQ(link.myTarget, nullptr);
	EXPECT_FALSE(PLCO_PersistenceManager::FinishLoad());
	EXPECT_EQ(CountLines("MemberLink(1)::myTarget -> MemberClock(4) INVALID"), 1) << AllLines();
	EXPECT_EQ(CountLines("PLCO_PersistentInstanceManager<MemberLink>::PostLoadValidatePointers(): failed to validate pointers"), 1) << AllLines();
	EXPECT_EQ(link.myTarget, nullptr);
}

TEST(PLCO_PersistentDynamicMember, NumbersComeBackFromTheirTextExactly)
{
	PLCO_PersistentDynamicMember record("Order", 1);
	// Includes negative zero, values below the smallest normal float (1.0e-38f and 1.4e-45f), the
	// largest finite float and infinity.
	const f32 floats[] = {0.1f, -0.0f, 1.0e-38f, 1.4e-45f, 3.4028235e38f, 123456.789f, 1.0f / 3.0f, INFINITY};
	for (size_t i = 0; i < sizeof(floats) / sizeof(floats[0]); ++i)
	{
		// Each value needs its own name, since a lookup returns the first parameter with that
		// name.
		std::string name = "f" + std::to_string(i);
		record.AddFloatParameter(name.c_str(), floats[i]);
		f32 back = record.GetFloatParameter(name.c_str());
		// Compares bits because == treats -0.0f and 0.0f as equal and would miss a lost sign.
		EXPECT_EQ(std::memcmp(&back, &floats[i], sizeof(f32)), 0) << floats[i] << " read back as " << back << " from " << record.GetParameter(name.c_str());
	}
	record.AddUIntParameter("u", 4294967295u);
	// Unsigned values are written as signed text, so 4294967295 reads "-1"; the cast back to u32
	// restores it.
	EXPECT_STREQ(record.GetParameter("u"), "-1");
	EXPECT_EQ(u32(record.GetIntParameter("u")), 4294967295u);
	// Written as a subtraction because 2147483648 does not fit in an int, so the minimum cannot be
	// spelled as one int literal.
	record.AddIntParameter("i", -2147483647 - 1);
	EXPECT_EQ(record.GetIntParameter("i"), -2147483647 - 1);
	record.AddIntParameter("b", 2);
	EXPECT_TRUE(record.GetBoolParameter("b"));
	record.AddStringParameter("b", "0");
	EXPECT_TRUE(record.GetBoolParameter("b")) << "the first parameter of a name wins";
	record.AddStringParameter("word", "ten");

	EXPECT_EQ(record.GetParameter("absent"), nullptr);
	EXPECT_EQ(record.GetIntParameter("absent"), 0);
	// Text that is not a number reads as 0, the same as an absent name; only GetParameter tells
	// the two apart, by returning null.
	EXPECT_EQ(record.GetIntParameter("word"), 0);
	EXPECT_EQ(record.GetFloatParameter("absent"), 0.0f);
	EXPECT_FALSE(record.GetBoolParameter("absent"));
}

// The texts are the saved bytes: saves and state dumps written before stay
// the same.
TEST(PLCO_PersistentDynamicMember, NumbersAreWrittenAsPercentDAndPercentPoint9G)
{
	struct NumberCase
	{
		f32 myValue;
		const char* myText;
	};
	// Nine significant digits with trailing zeros dropped: 12.5 stays "12.5". The exponent form
	// starts when the number needs more than nine digits before the point, so 1.0e8f is
	// "100000000" but 1.0e9f is "1e+09".
	const NumberCase floats[] = {{0.1f, "0.100000001"}, {-0.0f, "-0"}, {1.0e-38f, "9.99999935e-39"}, {1.4e-45f, "1.40129846e-45"},
		{3.4028235e38f, "3.40282347e+38"}, {123456.789f, "123456.789"}, {1.0f / 3.0f, "0.333333343"}, {12.5f, "12.5"},
		{1.0e-5f, "9.99999975e-06"}, {1.0e8f, "100000000"}, {1.0e9f, "1e+09"}, {-2.5e-7f, "-2.49999999e-07"}, {INFINITY, "inf"},
		{-INFINITY, "-inf"}, {NAN, "nan"}};
	PLCO_PersistentDynamicMember record("Order", 1);
	for (const NumberCase& number : floats)
	{
		record.AddFloatParameter("f", number.myValue);
		// Reads the newest entry by index, since looking up "f" would return the first value on
		// each pass.
		EXPECT_STREQ(record.GetParameterAt(record.GetParameterCount() - 1).myValue.GetText(), number.myText);
	}
	const std::pair<s32, const char*> ints[] = {{0, "0"}, {-7, "-7"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
	for (const auto& [value, text] : ints)
	{
		record.AddIntParameter("i", value);
		EXPECT_STREQ(record.GetParameterAt(record.GetParameterCount() - 1).myValue.GetText(), text);
	}
}

TEST(PLCO_PersistentDynamicMember, OnlyALocalisedParameterNamedMyTextIsTheText)
{
	PLCO_PersistentDynamicMember record("Message", 2);
	// Has the right name but is a plain string, while myTitle is localised under another name;
	// neither may count as the text.
	record.AddStringParameter("myText", "narrow");
	record.AddLocStringParameter("myTitle", u"title");
	EXPECT_EQ(record.GetTextParameter(), nullptr);
	record.AddLocStringParameter("myText", u"wide");
	ASSERT_NE(record.GetTextParameter(), nullptr);
	// Wrapped in a string so that the characters are compared, not the two addresses.
	EXPECT_TRUE(QC_Str<char16_t>(record.GetTextParameter()) == u"wide");
}
