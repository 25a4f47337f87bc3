/*
 * Checks how persistent objects get their ids, are found, are saved into one byte stream and take
 * their members back from it. A constructor adds its members and then calls LoadMembers, which
 * reads a saved lump only while a load is running; a load is therefore StartLoadFrom, construction
 * of the objects with their saved ids, then FinishLoad. Each type has an instance manager that
 * lists live objects in construction order, while PLCO_PersistenceManager works across types.
 * Expected streams are put together by hand and compared byte for byte, so they pin the format as
 * well.
 */
#include "PLCO_Persistent.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PersistenceTestSupport.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
	using PLCO_PersistenceTest::Text;
	using PLCO_PersistenceTest::U32;

	// Outlives the objects, so the order of their destruction can be read after they are gone.
	std::vector<std::string> ourDestroyed;
	// No record in these tests has this key, so the default refuses nothing.
	u32 ourRefusedKey = 0xFFFFFFFFu;

	// Objects that note their destruction, carry one value and can be told to
	// refuse their dynamic members.
	template <int KIND>
	class Tracked : public PLCO_Persistent<Tracked<KIND>>
	{
	public:
		// The name identifies the type in the stream. Each KIND is a class of its own and so has
		// its own manager and its own id count.
		static constexpr const char* ourPersistentTypeName = KIND == 0 ? "TrackedA" : KIND == 1 ? "TrackedB" : "TrackedC";

		// Id 0 asks for the next free one. The value passed in is what the object keeps if no load
		// supplies another.
		explicit Tracked(u32 anId = 0, s32 aValue = 0)
			: PLCO_Persistent<Tracked<KIND>>(anId)
			, myValue(aValue)
		{
			// Members have to be added before LoadMembers, which can fill only those it knows of.
			this->AddMemoryMember("myValue", &myValue);
			// True also when there was nothing to load; false means that loading the object
			// failed.
			myLoadedFlag = this->LoadMembers();
		}
		~Tracked() override { ourDestroyed.push_back(std::string(ourPersistentTypeName) + std::to_string(this->GetInstanceId())); }

		bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override
		{
			// Writes one "Part" record per key. The writer refuses a key it already has, which
			// fails the save of this object.
			for (u32 key : mySavedKeys)
			{
				if (!aLump.PersistDynamicMember("Part", key))
					return false;
			}
			return !myRefuseSaveFlag;
		}
		bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override
		{
			// Noted before the decision, so a refused key appears in the list too.
			myOfferedKeys.push_back(aMember.GetKey());
			if (aMember.GetKey() == ourRefusedKey)
				return false;
			// Unknown types go to the base class, which logs a warning and lets loading go on; the
			// refusal above stops it instead.
			if (std::strcmp(aMember.GetTypeName(), "Part") != 0)
				return PLCO_Persistent<Tracked<KIND>>::CreateDynamicMember(aMember);
			return true;
		}

		s32 myValue;
		bool myLoadedFlag = false;
		std::vector<u32> mySavedKeys;
		bool myRefuseSaveFlag = false;
		std::vector<u32> myOfferedKeys;
	};
	typedef Tracked<0> TrackedA;
	typedef Tracked<1> TrackedB;
	typedef Tracked<2> TrackedC;

	// Another class registered under TrackedA's name.
	class Impostor : public PLCO_Persistent<Impostor>
	{
	public:
		// Same name but a different C++ type, so it gets a manager of its own beside TrackedA's.
		static constexpr const char* ourPersistentTypeName = "TrackedA";
	};

	class PLCO_PersistenceManagerTest : public PLCO_PersistenceTest::Fixture
	{
	protected:
		void SetUp() override
		{
			Fixture::SetUp();
			// Both globals still hold what earlier tests left in them.
			ourDestroyed.clear();
			ourRefusedKey = 0xFFFFFFFFu;
		}

		// A lump of TrackedA with the value and dynamic records of the given
		// type names and keys.
		static std::string TrackedALump(u32 anId, s32 aValue, const std::vector<std::pair<std::string, u32>>& aRecords)
		{
			// The id comes first, then the one member with its name and value, then the number of
			// dynamic records and the records themselves. Saved streams are compared with this
			// text, so a change of the format has to be made here too.
			std::string lump = U32(anId) + U32(1) + U32(1) + Text("myValue") + U32(4) + U32(u32(aValue)) + U32(u32(aRecords.size()));
			for (const auto& record : aRecords)
				lump += Text(record.first) + U32(record.second) + U32(0) + U32(0) + U32(0);
			return lump;
		}
	};
}

TEST_F(PLCO_PersistenceManagerTest, IdsFollowTheHighestLiveIdAndStartAgainAtOne)
{
	auto first = std::make_unique<TrackedA>();
	auto second = std::make_unique<TrackedA>();
	auto fifth = std::make_unique<TrackedA>(5);
	EXPECT_EQ(first->GetInstanceId(), 1u);
	EXPECT_EQ(second->GetInstanceId(), 2u);
	auto sixth = std::make_unique<TrackedA>();
	// The highest live id plus one: after 1, 2 and 5 comes 6, not the unused 3.
	EXPECT_EQ(sixth->GetInstanceId(), 6u);
	auto otherType = std::make_unique<TrackedB>();
	EXPECT_EQ(otherType->GetInstanceId(), 1u) << "ids are counted per type";

	sixth.reset();
	fifth.reset();
	// With 5 and 6 gone the highest is 2, so the temporary gets 3 and gives it up at the end of
	// the statement.
	EXPECT_EQ(TrackedA().GetInstanceId(), 3u) << "gaps below the highest live id are not filled";
	first.reset();
	second.reset();
	EXPECT_EQ(TrackedA().GetInstanceId(), 1u);

	// One above the largest u32 wraps to 0, which stands for "choose an id" and cannot name an
	// object, so counting begins again at 1.
	auto top = std::make_unique<TrackedA>(0xFFFFFFFFu);
	auto afterTop = std::make_unique<TrackedA>();
	EXPECT_EQ(afterTop->GetInstanceId(), 1u) << "never 0";
}

TEST_F(PLCO_PersistenceManagerTest, ATakenExplicitIdIsRefusedSoTwoObjectsNeverShareALump)
{
	TrackedA first(4, 10);
	TrackedA second(4, 20);
	EXPECT_EQ(second.GetInstanceId(), 5u);
	EXPECT_EQ(CountLines("instance id 4 is already taken by a live object, the new object gets 5"), 1) << AllLines();
	// One type with two lumps in construction order; the value 20 is stored under the id the
	// second object really got.
	EXPECT_EQ(SaveStream(), U32(1) + Text("TrackedA") + U32(2) + TrackedALump(4, 10, {}) + TrackedALump(5, 20, {}));
}

TEST_F(PLCO_PersistenceManagerTest, LoadMembersTakesOnlyWhatTheRunningLoadHoldsForTheObject)
{
	TrackedA outside(0, 3);
	EXPECT_TRUE(outside.myLoadedFlag);
	EXPECT_EQ(outside.myValue, 3);

	// TrackedA was registered by the object above. TrackedB is registered but absent from the
	// stream, so its object keeps the constructor's value and leaves a log line without failing.
	PLCO_PersistentInstanceManager<TrackedB>::Register();
	ASSERT_TRUE(StartLoadFrom(U32(1) + Text("TrackedA") + U32(1) + TrackedALump(7, 70, {})));
	TrackedA withLump(7, 1);
	TrackedA withoutLump(8, 2);
	TrackedB notInStream(7, 5);
	EXPECT_EQ(withLump.myValue, 70);
	// The type is in the stream but holds no lump for id 8, which also counts as success and
	// leaves the value alone.
	EXPECT_EQ(withoutLump.myValue, 2);
	EXPECT_TRUE(withoutLump.myLoadedFlag);
	EXPECT_EQ(notInStream.myValue, 5);
	EXPECT_TRUE(notInStream.myLoadedFlag);
	EXPECT_EQ(CountLines("TrackedB::LoadMembers(): not setup for loading"), 1) << AllLines();
	EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad());

	TrackedA after(9, 4);
	// Once the load is finished, constructors keep their own values again.
	EXPECT_EQ(after.myValue, 4);
}

TEST_F(PLCO_PersistenceManagerTest, DynamicMembersAreOfferedInStreamOrderUntilOneIsRefused)
{
	// No TrackedA exists yet, so the type is registered by hand before a stream that names it is
	// opened.
	PLCO_PersistentInstanceManager<TrackedA>::Register();
	const std::string stream = U32(1) + Text("TrackedA") + U32(2)
		+ TrackedALump(1, 11, {{"Part", 0}, {"Unknown", 4}, {"Part", 2}})
		+ TrackedALump(2, 22, {{"Part", 0}, {"Part", 1}, {"Part", 2}});
	ASSERT_TRUE(StartLoadFrom(stream));
	// Set before the objects are made, because the records are offered inside their constructors.
	ourRefusedKey = 1;
	TrackedA handled(1);
	EXPECT_TRUE(handled.myLoadedFlag);
	// The record of unknown type is offered like the others, and the one behind it still arrives.
	EXPECT_EQ(handled.myOfferedKeys, (std::vector<u32>{0, 4, 2}));
	EXPECT_EQ(CountLines("TrackedA::CreateDynamicMember(): warning, unhandled dynamic member (type: Unknown, key: 4)"), 1) << AllLines();

	TrackedA stopped(2);
	EXPECT_FALSE(stopped.myLoadedFlag);
	// Plain members are read before the dynamic ones, so the value is in place although the load
	// of this object failed.
	EXPECT_EQ(stopped.myValue, 22);
	EXPECT_EQ(stopped.myOfferedKeys, (std::vector<u32>{0, 1})) << "records after the refused one are not offered";
	EXPECT_EQ(CountLines("TrackedA::LoadMembers(): failed to created dynamic member (type: Part, key: 1)"), 1) << AllLines();
	// One failed object makes the whole load report failure, even though the first loaded fully.
	EXPECT_FALSE(PLCO_PersistenceManager::FinishLoad());
}

TEST_F(PLCO_PersistenceManagerTest, AFailedObjectSaveFailsTheSaveBeforeAnyByteIsWritten)
{
	TrackedA fine(0, 1);
	TrackedB failing(0, 2);
	failing.myRefuseSaveFlag = true;
	// TrackedA could be saved, yet the output stays empty: nothing is written until every object
	// has been saved.
	EXPECT_EQ(SaveStream(false), "");
	EXPECT_EQ(CountLines("TrackedB::SaveMembers(): PersistDynamicMembers() failed for instance 1 of type 'TrackedB'"), 1) << AllLines();
	EXPECT_EQ(CountLines("PLCO_PersistentInstanceManager<TrackedB>::Save(): failed to save member"), 1) << AllLines();
	EXPECT_EQ(CountLines("PLCO_PersistenceManager::Save(): failed to save database"), 1) << AllLines();

	failing.myRefuseSaveFlag = false;
	// The flag is off now; this time the second record with key 3 makes the save fail.
	failing.mySavedKeys = {3, 3};
	EXPECT_EQ(SaveStream(false), "");
	EXPECT_EQ(CountLines("tried to add duplicate dynamic member, Part(3)"), 1) << AllLines();
}

TEST_F(PLCO_PersistenceManagerTest, TwoDatabasesOfOneNameCannotBothBeSaved)
{
	TrackedA real;
	Impostor impostor;
	SaveStream(false);
	// Both managers save under the same name, and a database can be created for it only once.
	EXPECT_EQ(CountLines("PLCO_PersistentInstanceManager<TrackedA>::Save(): failed to create database for type"), 1) << AllLines();
}

TEST_F(PLCO_PersistenceManagerTest, LookupsFindLiveObjectsByExactNameAndId)
{
	TrackedA a1;
	TrackedB b1;
	TrackedB b2;
	EXPECT_EQ(PLCO_PersistenceManager::FindObject("TrackedB", 2), static_cast<PLCO_PersistentBase*>(&b2));
	EXPECT_EQ(PLCO_PersistenceManager::FindObject("TrackedA", 1), static_cast<PLCO_PersistentBase*>(&a1));
	EXPECT_EQ(PLCO_PersistenceManager::FindObject("trackeda", 1), nullptr);
	// Ids start at 1, so 0 matches no live object.
	EXPECT_EQ(PLCO_PersistenceManager::FindObject("TrackedA", 0), nullptr);
	EXPECT_EQ(PLCO_PersistenceManager::FindObject("", 1), nullptr);
	EXPECT_EQ(PLCO_PersistenceManager::FindObject(nullptr, 1), nullptr);

	const char* typeName = nullptr;
	u32 id = 0;
	EXPECT_TRUE(PLCO_PersistenceManager::FindObjectForCurrentPointer(&b2, typeName, id));
	EXPECT_STREQ(typeName, "TrackedB");
	EXPECT_EQ(id, 2u);
	// The address belongs to no persistent object. It may be compared with those of live objects
	// but must not be read through.
	s32 notPersistent = 0;
	EXPECT_FALSE(PLCO_PersistenceManager::FindObjectForCurrentPointer(reinterpret_cast<PLCO_PersistentBase*>(&notPersistent), typeName, id));
}

TEST_F(PLCO_PersistenceManagerTest, FinishLoadWithoutALoadSaysSoAndSucceeds)
{
	TrackedA object;
	EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad());
	EXPECT_EQ(CountLines("wasn't loading"), 1) << AllLines();
	EXPECT_EQ(CountLines("finished loading, current time is"), 1) << AllLines();

	// A stream with no types in it is valid and starts a load.
	ASSERT_TRUE(StartLoadFrom(U32(0)));
	EXPECT_FALSE(StartLoadFrom(U32(0))) << "one load at a time";
	// The refused second start leaves the first load running.
	EXPECT_TRUE(PLCO_PersistenceManager::IsLoading());
	EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad());
	EXPECT_FALSE(PLCO_PersistenceManager::IsLoading());
}

TEST_F(PLCO_PersistenceManagerTest, ShutdownDeletesTheLiveObjectsTypeByTypeInReverseRegistrationOrder)
{
	// Registering by hand fixes the order A, B, C; otherwise the first object of each type would
	// decide it.
	PLCO_PersistentInstanceManager<TrackedA>::Register();
	PLCO_PersistentInstanceManager<TrackedB>::Register();
	PLCO_PersistentInstanceManager<TrackedC>::Register();
	// Not deleted by the test: ShutdownTypes deletes whatever objects are still alive.
	new TrackedA();
	new TrackedC();
	new TrackedB();
	new TrackedA();
	new TrackedC();
	PLCO_PersistenceManager::ShutdownTypes();
	// Types go backwards, C, B, A, but within a type the objects go in construction order, so
	// TrackedA1 precedes TrackedA2.
	EXPECT_EQ(ourDestroyed, (std::vector<std::string>{"TrackedC1", "TrackedC2", "TrackedB1", "TrackedA1", "TrackedA2"}));

	// With the last type gone the manager is gone too; nothing is found and
	// no load can start until a type registers again.
	EXPECT_FALSE(PLCO_PersistenceManager::IsLoading());
	EXPECT_EQ(PLCO_PersistenceManager::FindObject("TrackedA", 1), nullptr);
	EXPECT_FALSE(StartLoadFrom(U32(0)));
	TrackedB late;
	EXPECT_TRUE(PLCO_PersistenceManager::IsRegistered(&PLCO_PersistentInstanceManager<TrackedB>::GetInstance())) << "its first object registers the type";
	EXPECT_EQ(PLCO_PersistenceManager::FindObject("TrackedB", 1), static_cast<PLCO_PersistentBase*>(&late));
}

TEST_F(PLCO_PersistenceManagerTest, ObjectsRemovedAnywhereLeaveTheOthersInConstructionOrderAndFoundById)
{
	struct Case
	{
		std::vector<u32> myRemoved;
		std::vector<u32> myLeft;
		// The id the next new object gets; it goes last.
		u32 myNextId;
	};
	// Every case starts with ids 1 to 5. Removing 5 and 4 leaves 3 as the highest, so the next id
	// is 4; removing 3 leaves 5 in place, so the next is 6. With all removed it is 1 again.
	const Case cases[] = {
		{{3}, {1, 2, 4, 5}, 6},
		{{1}, {2, 3, 4, 5}, 6},
		{{5}, {1, 2, 3, 4}, 5},
		{{5, 4}, {1, 2, 3}, 4},
		{{1, 5, 3}, {2, 4}, 5},
		{{2, 4, 1, 5, 3}, {}, 1},
	};
	for (const Case& c : cases)
	{
		// Declared inside the loop so that a case's objects are gone before the next case, whose
		// ids then start at 1 and match index + 1.
		std::vector<std::unique_ptr<TrackedA>> objects;
		for (s32 i = 0; i < 5; ++i)
			objects.push_back(std::make_unique<TrackedA>());
		for (u32 id : c.myRemoved)
			objects[id - 1].reset();
		objects.push_back(std::make_unique<TrackedA>());

		std::vector<u32> expected = c.myLeft;
		expected.push_back(c.myNextId);
		std::vector<u32> listed;
		for (PLCO_PersistentBase* object = PLCO_PersistentInstanceManager<TrackedA>::GetInstance().GetFirstInstance(); object;
			 object = object->GetNextInstance())
			listed.push_back(object->GetInstanceId());
		EXPECT_EQ(listed, expected) << "removed " << testing::PrintToString(c.myRemoved);
		for (const std::unique_ptr<TrackedA>& object : objects)
		{
			// Slots of removed objects are null.
			if (object)
			{
				EXPECT_EQ(PLCO_PersistenceManager::FindObject("TrackedA", object->GetInstanceId()), static_cast<PLCO_PersistentBase*>(object.get()));
			}
		}
		for (u32 id : c.myRemoved)
		{
			// A freed id can be handed out again at once: after 5 is removed the new object is 5,
			// so finding it is right.
			if (id != c.myNextId)
			{
				EXPECT_EQ(PLCO_PersistenceManager::FindObject("TrackedA", id), nullptr) << "removed " << id;
			}
		}
	}
}

// An object destroyed while another set is current (a match's object built
// on its loading thread, destroyed on the main thread) leaves its own set,
// and only that: the current set's object of the same id stays. An object
// that outlives its set is in none.
TEST_F(PLCO_PersistenceManagerTest, AnObjectDestroyedUnderAnotherInstanceSetLeavesItsOwnSetOnly)
{
	TrackedA own(0, 1);
	PLCO_PersistentInstanceSet other;
	// Objects made from here on join the other set, where ids start at 1 again. Passing null goes
	// back to the default set.
	PLCO_PersistenceManager::SetCurrentInstances(&other);
	TrackedA* stranger = new TrackedA(0, 2);
	TrackedA* second = new TrackedA(0, 3);
	EXPECT_EQ(stranger->GetInstanceId(), own.GetInstanceId());
	PLCO_PersistenceManager::SetCurrentInstances(nullptr);

	// The default set is current and holds an object of the same type and id, so a removal that
	// searched the current set by id would take out own.
	delete stranger;
	EXPECT_EQ(PLCO_PersistenceManager::FindObject("TrackedA", own.GetInstanceId()), static_cast<PLCO_PersistentBase*>(&own));
	EXPECT_EQ(PLCO_PersistentInstanceManager<TrackedA>::GetInstance().GetFirstInstance(), static_cast<PLCO_PersistentBase*>(&own));
	EXPECT_EQ(own.GetNextInstance(), nullptr);
	// Only own, with id 1, is left in the default set.
	EXPECT_EQ(TrackedA().GetInstanceId(), 2u);

	// The other set lists only what is left of it, and its next object
	// links behind that.
	PLCO_PersistenceManager::SetCurrentInstances(&other);
	// Id 1 was the deleted stranger's; own has that id as well but is not visible from this set.
	EXPECT_EQ(PLCO_PersistenceManager::FindObject("TrackedA", 1), nullptr);
	EXPECT_EQ(PLCO_PersistentInstanceManager<TrackedA>::GetInstance().GetFirstInstance(), static_cast<PLCO_PersistentBase*>(second));
	{
		TrackedA third(0, 4);
		EXPECT_EQ(second->GetNextInstance(), static_cast<PLCO_PersistentBase*>(&third));
	}
	// The third object has unlinked itself on leaving its scope.
	EXPECT_EQ(second->GetNextInstance(), nullptr);
	PLCO_PersistenceManager::SetCurrentInstances(nullptr);

	// A set that goes first leaves its object in none.
	auto* passing = new PLCO_PersistentInstanceSet();
	PLCO_PersistenceManager::SetCurrentInstances(passing);
	TrackedA* orphan = new TrackedA(0, 5);
	PLCO_PersistenceManager::SetCurrentInstances(nullptr);
	// Deleting a set does not delete its objects but must detach them; otherwise the orphan's
	// destructor would reach into freed memory.
	delete passing;
	EXPECT_EQ(orphan->GetNextInstance(), nullptr);
	delete orphan;
	EXPECT_EQ(PLCO_PersistentInstanceManager<TrackedA>::GetInstance().GetFirstInstance(), static_cast<PLCO_PersistentBase*>(&own));
	// Belongs to the other set, which is still alive although the default one is current.
	delete second;
}

namespace
{
	// An object of every member kind and a given number of plain ones more,
	// so that objects of one type differ in their members' room.
	class Piece : public PLCO_Persistent<Piece>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "Piece";
		static constexpr s32 EXTRA_COUNT = 24;

		Piece(u32 anId, s32 anExtraCount)
			: PLCO_Persistent<Piece>(anId)
			, myExtraCount(anExtraCount)
		{
			// The extra count indexes both this table and myExtras, so it must lie between 0 and
			// EXTRA_COUNT; the callers keep it there with a modulo of EXTRA_COUNT + 1.
			static const char* const ourExtraNames[EXTRA_COUNT] = {"myExtra0", "myExtra1", "myExtra2", "myExtra3", "myExtra4", "myExtra5",
				"myExtra6", "myExtra7", "myExtra8", "myExtra9", "myExtra10", "myExtra11", "myExtra12", "myExtra13", "myExtra14", "myExtra15",
				"myExtra16", "myExtra17", "myExtra18", "myExtra19", "myExtra20", "myExtra21", "myExtra22", "myExtra23"};
			AddMemoryMember("myValue", &myValue);
			AddTimeMember("myTime", &myTime);
			AddStringMember("myLabel", &myLabel);
			AddPointerMember("myLink", &myLink);
			// Values of this member must stay within 0 to 199.
			AddBoundedMemoryMember("myIndex", &myIndex, 0, 199);
			AddMemoryMember("myFlag", &myFlag);
			for (s32 i = 0; i < anExtraCount; ++i)
				AddMemoryMember(ourExtraNames[i], &myExtras[i]);
			myLoadedFlag = LoadMembers();
		}

		s32 myExtraCount;
		s32 myValue = 0;
		// The test later assigns 10 or more, so a time that was not loaded would differ from the
		// saved one.
		f32 myTime = -1.0f;
		QC_Str<char> myLabel;
		PLCO_PersistentBase* myLink = nullptr;
		u8 myIndex = 0;
		bool myFlag = false;
		u32 myExtras[EXTRA_COUNT] = {};
		bool myLoadedFlag = false;
	};
}

TEST_F(PLCO_PersistenceManagerTest, ObjectsMadeAndDestroyedInAMixedOrderKeepListIdsAndEveryMemberThroughASaveAndALoad)
{
	PLCO_PersistentInstanceManager<Piece>::Register();
	const PLCO_PersistenceManager::Database& database = PLCO_PersistentInstanceManager<Piece>::GetInstance();
	// The live pieces in construction order: what the list must hold.
	std::vector<std::unique_ptr<Piece>> live;
	// A fixed seed makes every run take the same steps, so a failure can be repeated.
	u32 seed = 12345;
	auto next = [&seed](u32 aBound) {
		// A linear congruential generator; the u32 arithmetic is meant to wrap.
		seed = seed * 1664525u + 1013904223u;
		// The low eight bits are dropped because in such a generator they repeat after short
		// periods.
		return (seed >> 8) % aBound;
	};
	// Compares the lookup by id, the linked list and the next free id with the live vector. A
	// failed ASSERT leaves only this lambda, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
	// the test itself.
	auto check = [&](const char* aWhen) {
		SCOPED_TRACE(aWhen);
		u32 highest = 0;
		std::vector<u32> expected;
		for (const std::unique_ptr<Piece>& piece : live)
		{
			expected.push_back(piece->GetInstanceId());
			highest = std::max(highest, piece->GetInstanceId());
			ASSERT_EQ(PLCO_PersistenceManager::FindObject("Piece", piece->GetInstanceId()), static_cast<PLCO_PersistentBase*>(piece.get()));
		}
		std::vector<u32> listed;
		for (PLCO_PersistentBase* object = database.GetFirstInstance(); object; object = object->GetNextInstance())
			listed.push_back(object->GetInstanceId());
		ASSERT_EQ(listed, expected);
		// Holds for an empty list too: highest is then 0 and the next id 1.
		ASSERT_EQ(database.GetNextFreeId(), highest + 1);
	};

	// Made with ever other room, then destroyed anywhere (the newest often),
	// made again with the next free id or a free explicit one below or above
	// the highest, so the ids stop rising along the list.
	for (s32 i = 0; i < 150; ++i)
		live.push_back(std::make_unique<Piece>(0, (i * 7) % (Piece::EXTRA_COUNT + 1)));
	ASSERT_NO_FATAL_FAILURE(check("made"));
	for (s32 step = 0; step < 400; ++step)
	{
		// Of eight choices, 0 to 2 make a piece with an automatic id, 3 one with an explicit id, 4
		// destroys the newest and 5 to 7 destroy any. Making and destroying balance, so the count
		// stays around its start of 150.
		const u32 choice = next(8);
		if (choice < 3 || live.empty())
			live.push_back(std::make_unique<Piece>(0, s32(next(Piece::EXTRA_COUNT + 1))));
		else if (choice == 3)
		{
			// Starts somewhere in 1 to 400 and walks up to a free id, since a taken one would be
			// replaced by the constructor.
			u32 id = 1 + next(400);
			while (PLCO_PersistenceManager::FindObject("Piece", id))
				++id;
			live.push_back(std::make_unique<Piece>(id, s32(next(Piece::EXTRA_COUNT + 1))));
		}
		else
		{
			const size_t at = choice == 4 ? live.size() - 1 : next(u32(live.size()));
			// Read before the erase, which destroys the piece.
			const u32 id = live[at]->GetInstanceId();
			live.erase(live.begin() + std::ptrdiff_t(at));
			ASSERT_EQ(PLCO_PersistenceManager::FindObject("Piece", id), nullptr) << id;
		}
		ASSERT_NO_FATAL_FAILURE(check("mixed"));
	}
	// Makes sure that enough pieces are left for the save and load below to mean something.
	ASSERT_GT(live.size(), 50u);

	for (size_t k = 0; k < live.size(); ++k)
	{
		Piece& piece = *live[k];
		const u32 id = piece.GetInstanceId();
		// Values follow from the id, so they can be worked out again after the reload: id 7 gives
		// value 22, time 17 and extras from 700 on.
		piece.myValue = s32(id * 3 + 1);
		piece.myTime = 10.0f + f32(id);
		piece.myLabel.Format("piece %u", id);
		// Piece 0 links forward to piece 3, and the modulo sends later ones back to the front, so
		// links point both ways along the list.
		piece.myLink = live[(k * 5 + 3) % live.size()].get();
		// Gives 1 to 199: inside the member's bounds and never the default 0.
		piece.myIndex = u8(id % 199 + 1);
		piece.myFlag = id % 2 == 1;
		for (s32 i = 0; i < piece.myExtraCount; ++i)
			piece.myExtras[i] = id * 100 + u32(i);
	}
	const std::string stream = SaveStream();
	// Noted before the pieces go, because rebuilding one needs both its id and its number of
	// extras.
	std::vector<std::pair<u32, s32>> made;
	for (const std::unique_ptr<Piece>& piece : live)
		made.emplace_back(piece->GetInstanceId(), piece->myExtraCount);
	while (!live.empty())
		live.erase(live.begin() + std::ptrdiff_t(next(u32(live.size()))));
	EXPECT_EQ(database.GetFirstInstance(), nullptr);

	// Rebuilt in the saved order, each piece takes every member back and
	// finds its link (made before or after it); saved again, the stream is
	// the same.
	ASSERT_TRUE(StartLoadFrom(stream));
	for (const auto& [id, extraCount] : made)
	{
		// The id selects the saved lump, and the same number of extras gives the constructor the
		// same members to load into.
		live.push_back(std::make_unique<Piece>(id, extraCount));
		EXPECT_TRUE(live.back()->myLoadedFlag) << id;
	}
	EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();
	ASSERT_NO_FATAL_FAILURE(check("loaded"));
	// Links are compared only after FinishLoad, since a piece may point to one that was built
	// after it.
	for (size_t k = 0; k < live.size(); ++k)
	{
		EXPECT_EQ(live[k]->myValue, s32(live[k]->GetInstanceId() * 3 + 1));
		EXPECT_EQ(live[k]->myLink, static_cast<PLCO_PersistentBase*>(live[(k * 5 + 3) % live.size()].get()));
	}
	// Equal bytes also cover the members not compared one by one above, such as the time, label,
	// index, flag and extras.
	EXPECT_EQ(SaveStream(), stream);
}
