/*
 * Drives one full cycle through the persistence code: build objects, save them to a byte stream,
 * destroy them, start a load, construct them again under their old ids and compare. The test types
 * register the addresses of their members in the constructor and then call LoadMembers, so one
 * constructor serves both a new object and a loaded one. Squads also write their orders as dynamic
 * records, which come back through CreateDynamicMember. Times hang on the shared ourClock, which
 * moves between save and load, so the order matters: set the clock, start the load, construct,
 * finish the load.
 */
#include "PLCO_Named.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_Persistent.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PersistenceTestSupport.h"

#include <cstring>
#include <memory>

// A small world of three types that refer to each other, with every kind of
// member: saved, destroyed, re-created in another order and compared.
namespace
{
	using PLCO_PersistenceTest::ourClock;

	struct RoundTripStats
	{
		s32 myHealth;
		f32 myPosition[3];
		u16 myKills;
		u8 myFlags[2];
	};
	// The fields take 4 + 12 + 2 + 2 = 20 bytes, which leaves no room for padding. Padding has no
	// defined value, so with it the saved bytes and the memcmp checks below could differ between
	// equal objects.
	static_assert(sizeof(RoundTripStats) == 20, "saved as its bytes");

	class RoundTripSquad;

	// Named first, persistent second: the base address of the persistent part
	// is not the object's own address.
	class RoundTripUnit : public PLCO_Named<int>, public PLCO_Persistent<RoundTripUnit>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "RoundTripUnit";

		// Default initialisers have run before this body, so a member that no load fills keeps its
		// initial value. The Add calls come first so that the members are known by the time
		// LoadMembers runs.
		RoundTripUnit(int aName, u32 anId)
			: PLCO_Named<int>(aName)
			, PLCO_Persistent<RoundTripUnit>(anId)
		{
			// myStats has no initialiser and is saved whole, so clearing it keeps indeterminate
			// bytes out of the stream.
			std::memset(&myStats, 0, sizeof(myStats));
			AddMemoryMember("myStats", &myStats);
			AddPointerMember("mySquad", &mySquad);
			AddTimeMember("myTimeOfDeath", &myTimeOfDeath);
			AddTimeMember("myNextShootTime", &myNextShootTime);
			AddStringMember("myModel", &myModel);
			LoadMembers();
		}

		RoundTripStats myStats;
		// Held as the persistent base, not as RoundTripSquad, because the member is registered and
		// restored as a PLCO_PersistentBase pointer. It does not own the squad.
		PLCO_PersistentBase* mySquad = nullptr;
		// A unit that has not died holds -1, a marker and not a moment on the clock. It has to
		// come back as -1 however far the clock has moved.
		f32 myTimeOfDeath = -1.0f;
		f32 myNextShootTime = 0.0f;
		QC_Str<char> myModel;
	};

	// Not a persistent type itself: it has no id and is stored as a dynamic record of the squad
	// that holds it.
	struct RoundTripOrder
	{
		s32 myKind;
		u32 myTargetUnit;
		f32 myDistance;
		std::string myLabel;
		std::u16string myText;
	};

	class RoundTripSquad : public PLCO_Persistent<RoundTripSquad>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "RoundTripSquad";

		explicit RoundTripSquad(u32 anId)
			: PLCO_Persistent<RoundTripSquad>(anId)
		{
			AddStringMember("myName", &myName);
			AddLocStringMember("myTitle", &myTitle);
			AddPointerMember("myLeader", &myLeader);
			AddTimeMember("myLastOrderTime", &myLastOrderTime);
			AddMemoryMember("mySize", &mySize);
			LoadMembers();
		}

		// Writes one record per order, with the index in myOrders as its key. CreateDynamicMember
		// relies on those keys running 0, 1, 2 without gaps. A null record stops the writing and
		// reports failure.
		bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override
		{
			for (size_t i = 0; i < myOrders.size(); ++i)
			{
				PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember("RoundTripOrder", u32(i));
				if (!record)
					return false;
				const RoundTripOrder& order = myOrders[i];
				record->AddIntParameter("myKind", order.myKind);
				record->AddUIntParameter("myTargetUnit", order.myTargetUnit);
				record->AddFloatParameter("myDistance", order.myDistance);
				record->AddStringParameter("myLabel", order.myLabel.c_str());
				record->AddLocStringParameter("myText", order.myText.c_str());
			}
			return true;
		}

		bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override
		{
			// Records of a type this class does not know go to the base class, which decides what
			// becomes of them.
			if (std::strcmp(aMember.GetTypeName(), "RoundTripOrder") != 0)
				return PLCO_Persistent<RoundTripSquad>::CreateDynamicMember(aMember);
			RoundTripOrder order;
			order.myKind = aMember.GetIntParameter("myKind");
			// Written as unsigned but read through the signed getter. The cast restores the upper
			// half of the range: a signed -1 becomes 0xFFFFFFFF, the target used by Alpha's first
			// order.
			order.myTargetUnit = u32(aMember.GetIntParameter("myTargetUnit"));
			order.myDistance = aMember.GetFloatParameter("myDistance");
			// A std::string cannot be built from a null pointer, so an absent parameter becomes an
			// empty text. The same goes for the wide text below, which is fetched without a name.
			order.myLabel = aMember.GetParameter("myLabel") ? aMember.GetParameter("myLabel") : "";
			order.myText = aMember.GetTextParameter() ? aMember.GetTextParameter() : u"";
			// Accepts only the next key in sequence, so each order lands at its old index. With
			// one order loaded the size is 1 and only key 1 passes; a repeated 0 or a skip to 2
			// fails.
			if (aMember.GetKey() != myOrders.size())
				return false;
			myOrders.push_back(order);
			return true;
		}

		QC_Str<char> myName;
		QC_Str<char16_t> myTitle;
		PLCO_PersistentBase* myLeader = nullptr;
		f32 myLastOrderTime = 0.0f;
		u32 mySize = 0;
		std::vector<RoundTripOrder> myOrders;
	};

	class RoundTripBuilding : public PLCO_Persistent<RoundTripBuilding>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "RoundTripBuilding";

		explicit RoundTripBuilding(u32 anId)
			: PLCO_Persistent<RoundTripBuilding>(anId)
		{
			AddPointerMember("myOccupant", &myOccupant);
			AddPointerMember("myOwnerSquad", &myOwnerSquad);
			AddTimeMember("myCaptureTime", &myCaptureTime);
			AddMemoryMember("myDamage", &myDamage);
			LoadMembers();
		}

		PLCO_PersistentBase* myOccupant = nullptr;
		PLCO_PersistentBase* myOwnerSquad = nullptr;
		f32 myCaptureTime = -1.0f;
		f64 myDamage = 0.0;
	};

	class PLCO_PersistenceRoundTrip : public PLCO_PersistenceTest::Fixture
	{
	protected:
		void SetUp() override
		{
			Fixture::SetUp();
			PLCO_PersistentInstanceManager<RoundTripSquad>::Register();
			PLCO_PersistentInstanceManager<RoundTripUnit>::Register();
			PLCO_PersistentInstanceManager<RoundTripBuilding>::Register();
		}

		// Converts to the persistent base, which for a unit adjusts the address past its first
		// base. Both sides of the comparisons below then have the same type.
		static PLCO_PersistentBase* Base(PLCO_PersistentBase* anObject) { return anObject; }
	};
}

TEST_F(PLCO_PersistenceRoundTrip, EveryValueAndReferenceComesBackWhenObjectsAreRebuiltInAnotherOrder)
{
	// The world as it is at game time 100.
	ourClock = 100.0f;
	// Id 0 leaves the choice of an id to the persistence code, while the medic asks for 7 and must
	// keep it.
	auto alpha = std::make_unique<RoundTripSquad>(0);
	auto bravo = std::make_unique<RoundTripSquad>(0);
	auto rifleman = std::make_unique<RoundTripUnit>(901, 0);
	auto gunner = std::make_unique<RoundTripUnit>(902, 0);
	auto medic = std::make_unique<RoundTripUnit>(903, 7);
	auto bunker = std::make_unique<RoundTripBuilding>(0);

	alpha->myName = "Alpha";
	// The last character, U+4E00, has a zero low byte, so text handled byte by byte would break
	// here.
	alpha->myTitle = u"Alpha \u00e9quipe \u4e00";
	alpha->myLeader = Base(gunner.get());
	alpha->myLastOrderTime = 95.5f;   // 4.5 s before the save
	alpha->mySize = 2;
	alpha->myOrders.push_back({3, 0xFFFFFFFFu, 12.345678f, "hold", u"Hold the line"});
	// Negative, tiny and empty values next to the large ones above. The floats are later compared
	// for equality, so their saved form must keep full f32 precision.
	alpha->myOrders.push_back({-8, 902, 1.0e-7f, "", u""});
	bravo->myName = "Bravo";
	bravo->myLeader = Base(medic.get());
	bravo->myLastOrderTime = 130.25f; // 30.25 s after the save
	bravo->mySize = 1;

	rifleman->myStats = {100, {1.5f, -2.25f, 1.0e30f}, 3, {1, 0}};
	rifleman->mySquad = Base(alpha.get());
	rifleman->myNextShootTime = 101.0f;
	rifleman->myModel = "units/rifleman.model";
	// -0.0f equals 0.0f in a float comparison but differs in its sign bit, which the memcmp below
	// does notice.
	gunner->myStats = {55, {0.0f, 0.0f, -0.0f}, 0, {0, 255}};
	gunner->mySquad = Base(alpha.get());
	gunner->myTimeOfDeath = 99.0f;
	medic->myStats = {1, {7.0f, 8.0f, 9.0f}, 65535, {2, 3}};
	medic->mySquad = Base(bravo.get());

	bunker->myOccupant = Base(medic.get());
	bunker->myOwnerSquad = Base(bravo.get());
	bunker->myCaptureTime = 40.0f; // a minute before the save
	bunker->myDamage = 0.1;

	const std::string stream = SaveStream();
	ASSERT_EQ(CountLines("successfully persisted"), 1) << AllLines();

	// What must come back, taken before everything is destroyed.
	const std::vector<RoundTripOrder> alphaOrders = alpha->myOrders;
	const RoundTripStats riflemanStats = rifleman->myStats, gunnerStats = gunner->myStats, medicStats = medic->myStats;
	// The ids link a new object to its saved record, so they must be read while the old objects
	// still exist.
	const u32 alphaId = alpha->GetInstanceId(), bravoId = bravo->GetInstanceId();
	const u32 riflemanId = rifleman->GetInstanceId(), gunnerId = gunner->GetInstanceId(), medicId = medic->GetInstanceId();
	const u32 bunkerId = bunker->GetInstanceId();
	EXPECT_EQ(medicId, 7u);
	alpha.reset();
	bravo.reset();
	rifleman.reset();
	gunner.reset();
	medic.reset();
	bunker.reset();

	// Loaded at game time 500, buildings first, then units, then squads, so
	// references find their targets in all three ways: already there, when
	// the target registers, and at the end of the load.
	ourClock = 500.0f;
	// The load has to be open before the first constructor runs, since the objects fetch their
	// values while being built.
	ASSERT_TRUE(StartLoadFrom(stream));
	// Neither the medic nor Bravo exists yet, so both of the bunker's references must wait. Alpha,
	// built later, finds its leader already there.
	bunker = std::make_unique<RoundTripBuilding>(bunkerId);
	rifleman = std::make_unique<RoundTripUnit>(901, riflemanId);
	gunner = std::make_unique<RoundTripUnit>(902, gunnerId);
	medic = std::make_unique<RoundTripUnit>(903, medicId);
	alpha = std::make_unique<RoundTripSquad>(alphaId);
	bravo = std::make_unique<RoundTripSquad>(bravoId);
	EXPECT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();

	EXPECT_STREQ(alpha->myName, "Alpha");
	EXPECT_TRUE(alpha->myTitle == u"Alpha \u00e9quipe \u4e00");
	EXPECT_EQ(alpha->myLeader, Base(gunner.get()));
	// Saved at 100, the time lies 4.5 s back, and 500 - 4.5 gives 495.5. Bravo's order lies 30.25
	// s ahead and becomes 530.25. These fractions are exact in f32, so plain equality holds.
	EXPECT_EQ(alpha->myLastOrderTime, 495.5f);
	EXPECT_EQ(alpha->mySize, 2u);
	ASSERT_EQ(alpha->myOrders.size(), alphaOrders.size());
	for (size_t i = 0; i < alphaOrders.size(); ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(alpha->myOrders[i].myKind, alphaOrders[i].myKind);
		EXPECT_EQ(alpha->myOrders[i].myTargetUnit, alphaOrders[i].myTargetUnit);
		EXPECT_EQ(alpha->myOrders[i].myDistance, alphaOrders[i].myDistance);
		EXPECT_EQ(alpha->myOrders[i].myLabel, alphaOrders[i].myLabel);
		EXPECT_EQ(alpha->myOrders[i].myText, alphaOrders[i].myText);
	}
	EXPECT_STREQ(bravo->myName, "Bravo");
	EXPECT_TRUE(bravo->myTitle.IsEmpty());
	EXPECT_EQ(bravo->myLeader, Base(medic.get()));
	EXPECT_EQ(bravo->myLastOrderTime, 530.25f);
	EXPECT_TRUE(bravo->myOrders.empty());

	EXPECT_EQ(std::memcmp(&rifleman->myStats, &riflemanStats, sizeof(RoundTripStats)), 0);
	EXPECT_EQ(std::memcmp(&gunner->myStats, &gunnerStats, sizeof(RoundTripStats)), 0);
	EXPECT_EQ(std::memcmp(&medic->myStats, &medicStats, sizeof(RoundTripStats)), 0);
	EXPECT_EQ(rifleman->mySquad, Base(alpha.get()));
	EXPECT_EQ(gunner->mySquad, Base(alpha.get()));
	EXPECT_EQ(medic->mySquad, Base(bravo.get()));
	// The marker is kept as it is; shifted with the clock it would read 399.
	EXPECT_EQ(rifleman->myTimeOfDeath, -1.0f);
	EXPECT_EQ(rifleman->myNextShootTime, 501.0f);
	// 99 was one second before the save, an offset of -1. That is the same number as the
	// rifleman's marker, so the stream must tell the two apart.
	EXPECT_EQ(gunner->myTimeOfDeath, 499.0f);
	EXPECT_STREQ(rifleman->myModel, "units/rifleman.model");
	// The name is not a registered member; it comes from the constructor argument passed again on
	// rebuilding.
	EXPECT_EQ(medic->GetName(), 903);

	EXPECT_EQ(bunker->myOccupant, Base(medic.get()));
	EXPECT_EQ(bunker->myOwnerSquad, Base(bravo.get()));
	EXPECT_EQ(bunker->myCaptureTime, 440.0f);
	EXPECT_EQ(bunker->myDamage, 0.1);
	EXPECT_EQ(CountLines("INVALID"), 0) << AllLines();

	// Saved again at once, the world gives the same stream back: times are
	// relative to the clock, and each type's instances were rebuilt in their
	// old order.
	EXPECT_EQ(SaveStream(), stream);
}
