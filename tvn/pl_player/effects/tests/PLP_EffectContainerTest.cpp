// The effect container and the effects that need no map: markers and their
// names, drop zone markers and their flags, explosions' fades and ends,
// generic models, clouds and floating strings, each stepped by the
// container's frame; what an impact's ammunition parasites leave; the
// cables' spark effect.
#include "PLP_EffectTestSupport.h"

#include "PLP_DropZoneMarker.h"
#include "PLP_Explosion.h"
#include "PLP_GenericModel.h"
#include "PLP_String.h"
#include "PLP_SupportWeaponMarker.h"

#include "PL3D_CableContainer.h"
#include "PL3D_RenderInstance.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "PLCO_GameOptions.h"
#include "PLCO_PlayerInfoTable.h"
#include "QC_Matrix33.h"
#include "TV3D_BloomManager.h"
#include "TV3D_BloomSetup.h"
#include "TV3D_WarFilter.h"
#include "TV3D_VerletWire.h"
#include "TVNO_SplinePath.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	using PLP_EffectContainerTest = PLP_EffectTest;

	// The height is 0, so any height an effect reaches in these tests comes from its own movement
	// or path.
	const QC_Vector3f locEffectPlace(100.0f, 0.0f, 200.0f);
	const QC_Vector3f locEffectNorth(0.0f, 0.0f, 1.0f);

	// Makes a marker with neither sound nor path, so just the name, the lifetime and the time
	// offset matter. The container owns the result, and the pointer is dead once a frame has ended
	// the marker.
	PLP_SupportWeaponMarker* locEffectMarker(PLP_EffectContainer& aContainer, const char* aName, f32 aLifetime, f32 anOffset = 0.0f)
	{
		return aContainer.AddDelayedSupportMarker("marker.qrb", locEffectPlace, aLifetime, locEffectNorth, nullptr, nullptr, anOffset, false, aName);
	}
}

TEST_F(PLP_EffectContainerTest, ALaterMarkerOfANameTakesTheNameAndLosesItWhenTheFirstEnds)
{
	// The id counter is shared by the whole process and other tests advance it, so ids are
	// compared with its value at the start.
	const s32 firstId = PLP_SupportWeaponMarker::ourNextId;
	PLP_SupportWeaponMarker* first = locEffectMarker(*myContainer, "barrage", 2.0f);
	PLP_SupportWeaponMarker* second = locEffectMarker(*myContainer, "barrage", 10.0f);
	ASSERT_NE(first, nullptr);
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(first->GetId(), firstId);
	EXPECT_EQ(second->GetId(), firstId + 1);
	EXPECT_EQ(myContainer->GetLastSupportMarkerId(), firstId + 1);
	// Both markers exist, but a name leads to one marker only, and the later one has replaced the
	// first.
	EXPECT_EQ(myContainer->FindSupportMarkerByName("barrage"), second);
	// The first ends and takes the name with it.
	Frame(2.5f);
	// After 2.5 seconds the marker of 2 seconds is gone and the one of 10 remains, yet the lookup
	// by name finds nothing although that survivor was made with the name.
	EXPECT_EQ(myContainer->GetEffects().Count(), 1);
	EXPECT_EQ(myContainer->FindSupportMarkerByName("barrage"), nullptr);
	// Nothing of that name is left to delete.
	myContainer->DeleteSupportMarkerByName("barrage");
	// The surviving marker can no longer be reached by its name, so the deletion leaves it alone.
	EXPECT_EQ(myContainer->GetEffects().Count(), 1);
}

TEST_F(PLP_EffectContainerTest, AMarkerMadeAsLateAsItsLifetimeEndsOnItsFirstUpdate)
{
	// The end time is now + 3 - 3, which is now, and Update ends a marker as soon as the time
	// reaches its end. The second marker ends at now + 3 - 1, so it has 2 seconds left.
	ASSERT_NE(locEffectMarker(*myContainer, "", 3.0f, 3.0f), nullptr);
	ASSERT_NE(locEffectMarker(*myContainer, "", 3.0f, 1.0f), nullptr);
	// A frame of zero length is enough to end the first marker.
	Frame(0.0f);
	EXPECT_EQ(myContainer->GetEffects().Count(), 1);
	// 1.9 of the second marker's 2 seconds have passed; the next frame brings the total to 2.1.
	Frame(1.9f);
	EXPECT_EQ(myContainer->GetEffects().Count(), 1);
	Frame(0.2f);
	EXPECT_EQ(myContainer->GetEffects().Count(), 0);
}

TEST_F(PLP_EffectContainerTest, AMarkerWhoseOwnerChangesTeamLivesAtMostFourSecondsMore)
{
	PLCO_PlayerInfoTable players;
	players.GetPlayer(3)->myTeam = 1;
	myContainer->GetContext().myPlayers = &players;
	// With more than 4 seconds left the life is cut to 4; with less it isn't extended.
	const struct
	{
		f32 myLeftAtChange;
		f32 myLife;
	} cases[] = {{10.0f, 4.0f}, {2.0f, 2.0f}};
	for (const auto& test : cases)
	{
		myContainer->DeleteAllEffects();
		// The case before left the player in team 2. The marker reads the team when it is made, so
		// it must be back at 1 by then.
		players.GetPlayer(3)->myTeam = 1;
		ASSERT_TRUE(myContainer->AddSpawnerMarker("ship.qrb", locEffectPlace, 20.0f, locEffectNorth, nullptr, nullptr, 3, 0.0f, false));
		PLP_SupportWeaponMarker* marker = myContainer->GetSpawnerMarkers()[0];
		EXPECT_EQ(marker->GetOwnerTeam(), 1);
		// Leaves exactly the wanted rest of the 20 seconds: a step of 10 for the first case and of
		// 18 for the second.
		Frame(20.0f - test.myLeftAtChange);
		players.GetPlayer(3)->myTeam = 2;
		// Lets the marker notice the new team without any time passing, so that the end time can
		// be compared with the full remaining life.
		Frame(0.0f);
		EXPECT_NEAR(marker->GetEndTime() - QI_Time::ourCurrentTime, test.myLife, 1e-4f) << test.myLeftAtChange;
		// The two frames stop 0.01 before and 0.01 after the end, which brackets it without
		// relying on exact float sums.
		Frame(test.myLife - 0.01f);
		EXPECT_EQ(myContainer->GetSpawnerMarkers().Count(), 1) << test.myLeftAtChange;
		Frame(0.02f);
		EXPECT_EQ(myContainer->GetSpawnerMarkers().Count(), 0) << test.myLeftAtChange;
	}
}

TEST_F(PLP_EffectContainerTest, DeletingByPointerSearchesOnlyTheEffectsArray)
{
	PLP_GenericModel* model = myContainer->CreateGenericModel("statue.qrb", locEffectPlace, 0.0f, locEffectNorth, nullptr, nullptr, 7);
	ASSERT_NE(model, nullptr);
	ASSERT_TRUE(myContainer->AddString("12", locEffectPlace, 0xFFFF0000u));
	// Generic models are kept in an array of their own, so this call doesn't find the model and
	// the pointer stays valid for the checks below.
	myContainer->DeleteEffect(model);
	EXPECT_EQ(myContainer->GetGenericModels().Count(), 1);
	EXPECT_TRUE(myContainer->IsGenericModelAlive(model));
	// A model with lifetime 0 stays however long the match runs.
	Frame(1000.0f);
	EXPECT_EQ(myContainer->GetGenericModels().Count(), 1);
	// The string was in the effects array and is long past its 5 seconds.
	EXPECT_EQ(myContainer->GetEffects().Count(), 0);
	// The last argument of CreateGenericModel is the key for later calls: 7 was given above, 8
	// belongs to no model.
	EXPECT_TRUE(myContainer->BindSoundToGenericModel(7, "bone", "sound"));
	EXPECT_FALSE(myContainer->BindSoundToGenericModel(8, "bone", "sound"));
	myContainer->DeleteGenericModel(7);
	EXPECT_EQ(myContainer->GetGenericModels().Count(), 0);
}

TEST_F(PLP_EffectContainerTest, AGenericModelEndsAfterItsLifetimeAndAnUnknownNameMakesNone)
{
	// The file ending in capitals is accepted as well.
	ASSERT_NE(myContainer->CreateGenericModel("statue.QRB", locEffectPlace, 3.0f, QC_Vector3f(0.0f, 1.0f, 0.0f), nullptr, nullptr, 1), nullptr);
	// A direction straight up has no horizontal part to take a heading from, so the model stays
	// unturned.
	EXPECT_EQ(PLP_GenericModel::OrientationOf(QC_Vector3f(0.0f, 1.0f, 0.0f)), QC_Matrix33());
	// The empty file name makes no model and adds nothing to the array, so the counts below
	// concern the first model alone.
	EXPECT_EQ(myContainer->CreateGenericModel("", locEffectPlace, 3.0f, locEffectNorth, nullptr, nullptr, 2), nullptr);
	EXPECT_TRUE(myLog.Contains("UNKNOWN: Failed to create generic model for file "));
	// 2.9 of the 3 seconds have passed; the next frame goes to 3.1.
	Frame(2.9f);
	EXPECT_EQ(myContainer->GetGenericModels().Count(), 1);
	Frame(0.2f);
	EXPECT_EQ(myContainer->GetGenericModels().Count(), 0);
}

TEST_F(PLP_EffectContainerTest, ADropZoneMarkerIsReplacedInItsSlotAndFollowsItsFlag)
{
	// Stands in for the game's drop zones: zone 0 lies on the map centre at (768, 768), and each
	// higher index lies one unit further along x.
	myContainer->GetContext().myDropZone = [](u32 anIndex, QC_Vector3f& anOut) {
		anOut = QC_Vector3f(768.0f + f32(anIndex), 0.0f, 768.0f);
		return true;
	};
	ASSERT_TRUE(myContainer->SetDropZoneMarker(2, "zone.qrb"));
	// Not used after the second call, which replaces this marker and leaves the pointer without an
	// object.
	PLP_DropZoneMarker* first = myContainer->GetDropZoneMarker(2);
	ASSERT_TRUE(myContainer->SetDropZoneMarker(2, "zone.qrb"));
	EXPECT_NE(myContainer->GetDropZoneMarker(2), nullptr);
	// One effect and not two: the old marker was deleted when the new one took the slot.
	EXPECT_EQ(myContainer->GetEffects().Count(), 1);
	(void)first;
	// A marker that cannot be made leaves the slot empty.
	EXPECT_FALSE(myContainer->SetDropZoneMarker(2, ""));
	EXPECT_EQ(myContainer->GetDropZoneMarker(2), nullptr);
	EXPECT_EQ(myContainer->GetEffects().Count(), 0);
	EXPECT_TRUE(myLog.Contains("ARTTEAM: No filename set for drop zone marker model, can't load"));

	ASSERT_TRUE(myContainer->SetDropZoneMarker(0, "zone.qrb"));
	PLP_DropZoneMarker* marker = myContainer->GetDropZoneMarker(0);
	// The zone on the map centre faces atan2(0, 0); one east of it, west.
	EXPECT_EQ(marker->GetHeading(), std::atan2(0.0f, 0.0f));
	// From (769, 768) the centre lies at (-1, 0), which gives the heading -pi/2.
	EXPECT_FLOAT_EQ(PLP_DropZoneMarker::HeadingToCentre(QC_Vector3f(769.0f, 0.0f, 768.0f)), std::atan2(-1.0f, 0.0f));
	myContainer->SetDropZoneEnabled(0, false);
	// The enabled flag reaches the model in the marker's update, so a frame has to run before the
	// visibility is read.
	Frame(0.1f);
	EXPECT_FALSE(marker->GetRep()->IsVisibleFlag());
	myContainer->SetDropZoneEnabled(0, true);
	Frame(0.1f);
	EXPECT_TRUE(marker->GetRep()->IsVisibleFlag());
	EXPECT_TRUE(myContainer->RemoveAllDropZoneMarkers());
	EXPECT_EQ(myContainer->GetEffects().Count(), 0);
}

TEST_F(PLP_EffectContainerTest, APostEffectStaysOpaqueForHalfItsLifeThenFadesToNothing)
{
	PLP_EffectType::Explosion entry;
	entry.myTimeToLive = 4.0f;
	entry.myFile = "dust.qrb";
	// Made without the container, so the test steps it by hand and has to delete it itself.
	PLP_Explosion* post = PLP_Explosion::CreateFromEffectType(myContainer->GetContext(), entry, locEffectPlace, locEffectNorth, QC_Vector3f(0, 1, 0), true);
	ASSERT_NE(post, nullptr);
	// With a life of 4 the fade starts at 2 and is linear, cut to a whole number: at 3 half is
	// left, 127.5 becoming 127, and at 3.5 a quarter, 63.75 becoming 63. At 4 the update reports
	// the end.
	const struct
	{
		f32 myAt;
		u32 myAlpha;
		bool myAliveFlag;
	} cases[] = {{1.0f, 255, true}, {2.0f, 255, true}, {3.0f, 127, true}, {3.5f, 63, true}, {4.0f, 0, false}};
	const f32 start = QI_Time::ourCurrentTime;
	for (const auto& test : cases)
	{
		// Each time is counted from the start and not from the last case, so no rounding adds up.
		SetTime(start + test.myAt, 0.5f);
		EXPECT_EQ(post->Update(), test.myAliveFlag) << test.myAt;
		EXPECT_EQ(post->GetAlpha(), test.myAlpha) << test.myAt;
	}
	delete post;

	// A negative time to live never ends and never fades.
	entry.myTimeToLive = -1.0f;
	post = PLP_Explosion::CreateFromEffectType(myContainer->GetContext(), entry, locEffectPlace, locEffectNorth, QC_Vector3f(0, 1, 0), true);
	ASSERT_NE(post, nullptr);
	// Far beyond any normal life, to show that neither the end nor the fade ever starts.
	SetTime(start + 1.0e5f, 0.5f);
	EXPECT_TRUE(post->Update());
	EXPECT_EQ(post->GetAlpha(), 255u);
	delete post;
}

TEST_F(PLP_EffectContainerTest, AnImpactAlongItsNormalStaysUnturnedAndOthersGetAnUprightFrame)
{
	const QC_Vector3f up(0.0f, 1.0f, 0.0f);
	// The impact runs straight against the normal, so nothing of it lies along the surface to give
	// a forward direction, and the matrix stays the identity.
	EXPECT_EQ(PLP_Explosion::OrientationOf(PLP_EffectType::HIT_ALIGNED_AND_DIRECTED, up, QC_Vector3f(0.0f, -1.0f, 0.0f)), QC_Matrix33());
	EXPECT_EQ(PLP_Explosion::OrientationOf(PLP_EffectType::WORLD_ALIGNED, up, locEffectNorth), QC_Matrix33());
	// Here the part along the surface is (1, 0, 0): it becomes the forward row 2, while row 1
	// stays on the normal.
	const QC_Matrix33 directed = PLP_Explosion::OrientationOf(PLP_EffectType::HIT_ALIGNED_AND_DIRECTED, up, QC_Vector3f(1.0f, -1.0f, 0.0f));
	EXPECT_NEAR(directed.GetRow(1).y, 1.0f, 1e-6f);
	EXPECT_NEAR(directed.GetRow(2).x, 1.0f, 1e-6f);
	// The rotation is drawn at random, so several draws are checked for what must hold at any
	// angle: the up row is exactly up and the other two are perpendicular.
	for (s32 i = 0; i < 20; ++i)
	{
		const QC_Matrix33 random = PLP_Explosion::OrientationOf(PLP_EffectType::WORLD_Y_UP_RANDOM_ROT, up, locEffectNorth);
		EXPECT_EQ(random.GetRow(1), up);
		EXPECT_NEAR(random.GetRow(0).Dot(random.GetRow(2)), 0.0f, 1e-6f);
	}
}

TEST_F(PLP_EffectContainerTest, ACloudOfATypeWithoutAModelSucceedsWithoutAnEffect)
{
	// Without data no cloud type gets a model, so the call below has nothing to show, which counts
	// as success and not as a failure.
	EXPECT_TRUE(myContainer->InitCloudEffects(nullptr));
	EXPECT_TRUE(myContainer->CreateCloud(3, locEffectPlace, 10.0f));
	EXPECT_EQ(myContainer->GetEffects().Count(), 0);
}

TEST_F(PLP_EffectContainerTest, AFloatingStringRisesForFiveSeconds)
{
	ASSERT_TRUE(myContainer->AddString("-25", locEffectPlace, 0xFFFFFFFFu));
	// The string is the only effect in the container, so index 0 and the cast are right. The
	// pointer is used only before the frame that ends it.
	const PLP_String* text = static_cast<const PLP_String*>(myContainer->GetEffects()[0]);
	Frame(2.0f);
	// 2 seconds at 10 units a second, starting from height 0.
	EXPECT_FLOAT_EQ(text->GetPosition().y, 20.0f);
	Frame(2.9f);
	// 4.9 seconds have passed here and 5.1 after the next frame, on either side of the lifetime of
	// 5.
	EXPECT_EQ(myContainer->GetEffects().Count(), 1);
	Frame(0.2f);
	EXPECT_EQ(myContainer->GetEffects().Count(), 0);
}

TEST_F(PLP_EffectContainerTest, DeletingAllEffectsEmptiesEveryArrayAndTheDropZoneSlots)
{
	ASSERT_NE(locEffectMarker(*myContainer, "named", 5.0f), nullptr);
	ASSERT_TRUE(myContainer->AddString("1", locEffectPlace, 0));
	ASSERT_NE(myContainer->CreateGenericModel("a.qrb", locEffectPlace, 0.0f, locEffectNorth, nullptr, nullptr, 1), nullptr);
	// Slot 16 is NO_OWNER, so no player table is needed.
	ASSERT_TRUE(myContainer->AddSpawnerMarker("ship.qrb", locEffectPlace, 20.0f, locEffectNorth, nullptr, nullptr, 16, 0.0f, false));
	ASSERT_TRUE(myContainer->SetDropZoneMarker(4, "zone.qrb"));
	// The counter covers every living representation in the process, so the test compares the
	// difference and not the value itself.
	const s32 reps = PL3D_Rep::ourLiveCount;
	// The named marker, the string and the drop zone marker share this array; the generic model
	// and the spawner marker have their own.
	EXPECT_EQ(myContainer->GetEffects().Count(), 3);
	EXPECT_EQ(myContainer->GetGenericModels().Count(), 1);
	EXPECT_EQ(myContainer->GetSpawnerMarkers().Count(), 1);
	myContainer->DeleteAllEffects();
	EXPECT_EQ(myContainer->GetEffects().Count() + myContainer->GetGenericModels().Count() + myContainer->GetSpawnerMarkers().Count(), 0);
	EXPECT_EQ(myContainer->GetDropZoneMarker(4), nullptr);
	EXPECT_EQ(myContainer->FindSupportMarkerByName("named"), nullptr);
	// Four of the five effects have a model: the named marker, the generic model, the spawner
	// marker and the drop zone marker. The string has none.
	EXPECT_EQ(PL3D_Rep::ourLiveCount, reps - 4);
}

TEST_F(PLP_EffectContainerTest, AnAircraftFliesItsPathTurnedToItsDirectionFromItsTimeOffset)
{
	// x from 0 to 10 and z from 0 to 40 in 2 seconds, y at 30.
	Write("flight.mot", "LWMO\n3\n\nNumChannels 3\n"
						"Channel 0\n{ Envelope\n  2\n  Key 0 0 3 0 0 0 0 0\n  Key 10 2 3 0 0 0 0 0\n  Behaviors 1 1\n}\n"
						"Channel 1\n{ Envelope\n  1\n  Key 30 0 3 0 0 0 0 0\n  Behaviors 1 1\n}\n"
						"Channel 2\n{ Envelope\n  2\n  Key 0 0 3 0 0 0 0 0\n  Key 40 2 3 0 0 0 0 0\n  Behaviors 1 1\n}\n");
	// The marker only borrows the path, so the test keeps it until the aircraft has ended and
	// releases it last.
	TVNO_SplinePath* path = TVNO_SplinePath::Load("flight.mot");
	ASSERT_NE(path, nullptr) << myLog.Joined();
	// Facing +x: the path's +z runs along -x... turned by -(pi/2 + pi).
	const QC_Vector3f east(1.0f, 0.0f, 0.0f);
	PLP_SupportWeaponMarker* aircraft =
		myContainer->AddDelayedSupportMarker("plane.qrb", locEffectPlace, 3.0f, east, nullptr, path, 0.5f, true, "run");
	ASSERT_NE(aircraft, nullptr);
	EXPECT_TRUE(aircraft->FollowsPath());
	EXPECT_EQ(myContainer->FindScriptEffect(aircraft->GetId()), aircraft);
	// The same turn that PrivTurn works out, written without the wrap, because pi/2 + pi already
	// lies below a full turn.
	const f32 angle = -(std::atan2(1.0f, 0.0f) + 3.14159265f);
	// The path covers 10 in x and 40 in z in 2 seconds, so 5 and 20 a second. The height stays at
	// 30, as the base position adds 0 and the ground doesn't raise it.
	const auto expected = [&](f32 aTime) {
		const f32 px = 5.0f * aTime;
		const f32 pz = 20.0f * aTime;
		return QC_Vector3f(locEffectPlace.x + px * std::cos(angle) + pz * std::sin(angle), 30.0f,
			locEffectPlace.z + pz * std::cos(angle) - px * std::sin(angle));
	};
	// Made half a second late, it starts half a second along its path.
	EXPECT_NEAR((aircraft->GetPosition() - expected(0.5f)).Length(), 0.0f, 1e-3f);
	Frame(1.0f);
	// One second of age plus the offset of 0.5 gives path time 1.5.
	EXPECT_NEAR((aircraft->GetPosition() - expected(1.5f)).Length(), 0.0f, 1e-3f);
	// The frame lasted one second, so the velocity equals the distance between the two points.
	EXPECT_NEAR((aircraft->GetVelocity() - (expected(1.5f) - expected(0.5f))).Length(), 0.0f, 1e-3f);
	// Its lifetime counts from the time it would have been made on time.
	Frame(1.4f);
	// The marker ends 3 - 0.5 = 2.5 seconds after it was made; 2.4 have passed here and 2.6 after
	// the next frame.
	EXPECT_EQ(myContainer->GetEffects().Count(), 1);
	Frame(0.2f);
	EXPECT_EQ(myContainer->GetEffects().Count(), 0);
	EXPECT_EQ(myContainer->FindSupportMarkerByName("run"), nullptr);
	path->Release();
}

// What an impact's ammunition parasites leave: a cloud's war-filter area at
// the point, a bloom burner's flash (its remaining and fading times cut to
// 0.7, or 0.3 with the explosion debris) and its sound; other entries and a
// cloud without a preset nothing, nor the flash and the area without their
// bloom manager and war filter.
TEST_F(PLP_EffectContainerTest, AnImpactsParasitesPlaceTheirWarFilterAreaAndBloomBurner)
{
	Write("parasites.zadiv", R"(
CLASS PP_Cloud
{
	DECIMAL myRadius
	TEXT myWarFilterPreset
}
CLASS PP_BloomBurner
{
	DECIMAL myInitialDelay
	DECIMAL myFadeUpTime
	DECIMAL myRemainTime
	DECIMAL myFadeDownTime
	TEXT myBloomPreset
	TEXT mySoundFile
}
CLASS PP_DirectDamage
{
	NUMBER myDamage
}
SCRIPTCLASS ProjectileParasiteList
{
	PP_Cloud
	PP_BloomBurner
	PP_DirectDamage
}
)");
	// The damage entry and the first cloud, which has a radius but no preset, must leave nothing.
	// That is why exactly one area and one setup are expected below.
	const Ice* file = Load("ammo", R"(INCLUDE parasites.zadiv
ProjectileParasiteList myParasites
{
	PP_DirectDamage
	{
		myDamage 5
	}
	PP_Cloud
	{
		myRadius 4.0
	}
	PP_Cloud
	{
		myWarFilterPreset crater
	}
	PP_BloomBurner
	{
		myInitialDelay 0.5
		myFadeUpTime 0.25
		myRemainTime 2.0
		myFadeDownTime 4.0
		myBloomPreset flash
		mySoundFile sounds/burn.wav
	}
}
)");
	const Ice* parasites = Ice::GetMember(file, "myParasites", Ice::FAIL_LOG);
	ASSERT_NE(parasites, nullptr);
	Write("burnerbloom.ini", "<bloom myVersion=\"1\">\n\t<setup name=\"flash\">\n\t\t<phase myBloomType=\"HIRES\">\n\t\t</phase>\n\t</setup>\n</bloom>\n");
	const char presets[] = "[crater]\nstrength 0.5\nradius 60\nlifetime 5\n";
	std::vector<std::string> sounds;
	// Collects the file names in a local list, so the test sees which sounds were asked for and
	// how often.
	myContainer->GetContext().myPlayBurnerSound = [&sounds](const char* aFile) { sounds.push_back(aFile); };
	const QC_Vector3f point(12.0f, 3.0f, 40.0f);

	// Without the bloom manager and the war filter only the sound.
	myContainer->ApplyImpactParasites(parasites, point);
	// Comparing the whole list also shows that no other entry played a sound.
	EXPECT_EQ(sounds, std::vector<std::string>{ "sounds/burn.wav" });

	PLCO_GameOptions options;
	const struct
	{
		bool myDebrisFlag;
		// The hold of 2 becomes 1.4 or 0.6 and the fade-out of 4 becomes 2.8 or 1.2.
		f32 myFactor;
	} cases[] = { { false, 0.7f }, { true, 0.3f } };
	for (const auto& test : cases)
	{
		SCOPED_TRACE(test.myDebrisFlag);
		// The list is shared by all the calls, so the sound of the call before has to go first.
		sounds.clear();
		options.myExplosionDebris.myValue = test.myDebrisFlag;
		PL3D_World::ourGraphicsOptions = &options;
		TV3D_BloomManager bloom;
		bloom.myFileName = "burnerbloom.ini";
		TV3D_BloomManager::ourInstance = &bloom;
		TV3D_WarFilter filter;
		filter.ReadPresets(presets, u32(std::strlen(presets)));
		myContainer->ApplyImpactParasites(parasites, point);
		// Both globals point to objects local to this test, so they are cleared before the
		// assertions: a failing ASSERT leaves the test at once and would otherwise leave them
		// pointing at dead objects.
		TV3D_BloomManager::ourInstance = nullptr;
		PL3D_World::ourGraphicsOptions = nullptr;

		ASSERT_EQ(filter.myAreas.Count(), 1);
		EXPECT_STREQ(filter.myAreas[0].myName, "crater");
		EXPECT_EQ(QC_Vector3f(filter.myAreas[0].myPosition[0], filter.myAreas[0].myPosition[1], filter.myAreas[0].myPosition[2]), point);
		ASSERT_EQ(bloom.GetSetupCount(), 1);
		const TV3D_BloomSetup& burner = *bloom.GetSetup(0);
		EXPECT_EQ(burner.myName, "flash");
		// The delay and the fade-up aren't scaled; they come through as written in the data.
		EXPECT_FLOAT_EQ(burner.myDelay, 0.5f);
		EXPECT_FLOAT_EQ(burner.myFadeIn, 0.25f);
		EXPECT_FLOAT_EQ(burner.myHold, 2.0f * test.myFactor);
		EXPECT_FLOAT_EQ(burner.myFadeOut, 4.0f * test.myFactor);
		EXPECT_EQ(sounds, std::vector<std::string>{ "sounds/burn.wav" });
	}
}

// The cables' spark effect is the death effect of the node "SparkEffect" of
// the file the render files name: a snapped wire then queues its death
// model. Without the name, the file or the node the cables get none.
TEST_F(PLP_EffectContainerTest, TheCablesSparkEffectIsTheDeathEffectOfTheFileTheRenderFilesName)
{
	Write("sparktypes.zadiv", R"(
CLASS SparkModel
{
	FILE myFileName
	FILE myPhysFile
}
SCRIPTCLASS SparkModelList
{
	SparkModel
}
CLASS SparkEffectData
{
	SparkModelList myDeathEffects
}
CLASS RenderFilesData
{
	TEXT mySparkEffect
}
)");
	Write("sparks.zadiv", R"(INCLUDE sparktypes.zadiv
SparkEffectData SparkEffect
{
	myDeathEffects
	{
		SparkModel
		{
			myFileName effects/spark.qrb
		}
	}
}
)");
	// Four cases for the lookup: a file with the node, a file that exists but has no SparkEffect
	// node (this one itself), a file that was never written, and no name at all.
	const Ice* files = Load("renderfiles", R"(INCLUDE sparktypes.zadiv
RenderFilesData named
{
	mySparkEffect sparks.ice
}
RenderFilesData noNode
{
	mySparkEffect renderfiles.ice
}
RenderFilesData noFile
{
	mySparkEffect nosparks.ice
}
RenderFilesData unnamed
{
}
)");
	for (const char* name : {"unnamed", "noFile", "noNode"})
	{
		// A new container for each case, so that an effect given by mistake can't carry over to
		// the next.
		PL3D_CableContainer cables;
		EXPECT_FALSE(PLP_EffectContainer::GiveSparkEffect(Ice::GetMember(files, name, Ice::FAIL_LOG), cables)) << name;
		EXPECT_FALSE(cables.HasSparkEffect()) << name;
	}
	PL3D_CableContainer cables;
	ASSERT_TRUE(PLP_EffectContainer::GiveSparkEffect(Ice::GetMember(files, "named", Ice::FAIL_LOG), cables)) << myLog.Joined();
	// The queue hook is a plain function pointer, so the lambda can't capture anything and has to
	// reach the list as a static. It is cleared because a static keeps its content when the test
	// is repeated.
	static std::vector<std::string> queued;
	queued.clear();
	auto* const savedQueue = PL3D_PhysPartQueue::ourQueue;
	PL3D_PhysPartQueue::ourQueue = [](const PL3D_RenderInstance& aRecord) { queued.push_back(aRecord.myPart->myModelFile); };
	TV3D_VerletWire wire(nullptr, &cables);
	// The wire breaks at index 0 below, so it needs at least that one point.
	wire.myPoints.resize(1);
	wire.myRendererFlag = true;
	cables.OnConstraintBroken(wire, 0);
	// Put back before the assertions, so that a failing one doesn't leave the test's hook in place
	// for later tests.
	PL3D_PhysPartQueue::ourQueue = savedQueue;
	ASSERT_EQ(queued.size(), 1u);
	// Searches for the file name only, so a folder in front of it doesn't matter.
	EXPECT_NE(queued[0].find("spark.qrb"), std::string::npos) << queued[0];
}
