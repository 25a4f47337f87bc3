// The team-request model over request data written for the test: what a
// host or a replay may send, the requests kept with their markers and
// events, acceptance, expiry, the marker icon's hover and click, and the
// menu with the selected type.
#include "TVNP_Request.h"

#include "Ice.h"
#include "LogCapture.h"
#include "QC_Hash.h"
#include "QG_GuiDrawer.h"
#include "QI_Time.h"
#include "TVNO_Request.h"
#include "TVNP_MessagesTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace
{
	const char* const locTypeKeys[] = { "REQ_SORRY", "REQ_THANKYOU", "REQ_ATTENTION", "REQ_IMGOINGHERE", "REQ_ADVANCEHERE",
		"REQ_DEFENDHERE", "REQ_CEASEFIRE", "REQ_NEEDARTILLERY", "REQ_NEEDANTIAIR", "REQ_NEEDGROUNDSUPPORT", "REQ_NEEDAIRSUPPORT",
		"REQ_NEEDREPAIRS", "REQ_TACAID", "REQ_WRITETOPOS" };

	// The data: types 2, 5, 8, 9, 11, 12 and 13 persist; every type's texts name it.
	std::string locData(s32 aMissingType)
	{
		std::string types = "CLASS Color\n{\n\tNUMBER myA\n\tNUMBER myR\n\tNUMBER myG\n\tNUMBER myB\n}\n"
							"CLASS RequestType\n{\n\tNUMBER myIsPersistingFlag\n\tLOCTEXT myName\n\tLOCTEXT myInfoString\n"
							"\tLOCTEXT myInfoStringAtGrid\n\tLOCTEXT myInfoStringAtUnit\n\tTEXT myGlobalScriptedEventName\n"
							"\tTEXT myIconPrefab\n\tTEXT myMinimapFlashIcon\n\tDECIMAL myMinimapFlashTime\n"
							"\tNUMBER myNumberOfMinimapFlashes\n\tDECIMAL myIconScale\n\tDECIMAL myMiniMapIconSize\n\tTEXT myModel\n"
							"\tDECIMAL myModelScale\n\tColor myColor\n}\nCLASS RequestTypes\n{\n";
		for (s32 type = 0; type < 14; ++type)
			if (type != aMissingType)
				types += std::string("\tRequestType ") + locTypeKeys[type] + "\n";
		types += "}\nCLASS StrategicMap\n{\n\tColor myRequestTextColor\n\tLOCTEXT myRequestAcceptedStringAtGrid\n"
				 "\tLOCTEXT myAlliedUnitString\n\tLOCTEXT myEnemyUnitString\n\tTEXT myGlobalRequestAcceptedEvent\n}\n"
				 "CLASS PlayState\n{\n\tStrategicMap myStrategicMap\n}\n";
		std::string root = "INCLUDE types" + std::to_string(aMissingType + 1) + ".zadiv\nPlayState myPlayState\n{\n\tmyStrategicMap\n\t{\n"
						   "\t\tmyRequestAcceptedStringAtGrid \"%s (%s) accepted %s's %s at %s\"\n"
						   "\t\tmyAlliedUnitString \"ally\"\n\t\tmyEnemyUnitString \"enemy\"\n"
						   "\t\tmyGlobalRequestAcceptedEvent \"RequestAccepted\"\n\t}\n}\nRequestTypes myRequests\n{\n";
		for (s32 type = 0; type < 14; ++type)
		{
			if (type == aMissingType)
				continue;
			const bool persistFlag = type == 2 || type == 5 || type == 8 || type == 9 || type == 11 || type == 12 || type == 13;
			const std::string name = locTypeKeys[type];
			root += "\t" + name + "\n\t{\n\t\tmyIsPersistingFlag " + (persistFlag ? "1" : "0") + "\n\t\tmyName \"" + name +
					"\"\n\t\tmyInfoString \"" + name + " %s %s\"\n";
			if (type == 13)
				root += "\t\tmyInfoStringAtGrid \"%s (%s) wrote '%s' at %s\"\n";
			else if (type == 12)
				root += "\t\tmyInfoStringAtGrid \"%s (%s) wants %s at %s\"\n";
			else if (persistFlag)
				root += "\t\tmyInfoStringAtGrid \"%s (%s) " + name + " at %s\"\n";
			else
				root += "\t\tmyInfoStringAtGrid \"%s (%s) " + name + "\"\n";
			root += "\t\tmyInfoStringAtUnit \"%s (%s) " + name + " on %s at %s\"\n\t\tmyGlobalScriptedEventName \"Event_" + name +
					"\"\n\t\tmyIconPrefab \"Icon\"\n\t\tmyMinimapFlashIcon \"flash\"\n\t\tmyMinimapFlashTime 0.5\n"
					"\t\tmyNumberOfMinimapFlashes 6\n\t\tmyIconScale 1.0\n\t\tmyMiniMapIconSize 4.0\n\t\tmyModel \"models/marker.qrb\"\n"
					"\t\tmyColor\n\t\t{\n\t\t\tmyA 255\n\t\t\tmyR 10\n\t\t\tmyG 20\n\t\t\tmyB 30\n\t\t}\n\t}\n";
		}
		root += "}\n";
		TVNP_MessagesDataFolder::Write("types" + std::to_string(aMissingType + 1) + ".zadiv", types);
		return root;
	}

	struct Event
	{
		u32 myHash;
		std::u16string myText;
		u32 myKind;
		u32 myKey;
	};

	class RecordingModel : public TVNP_Request::MarkerModel
	{
	public:
		explicit RecordingModel(std::vector<f32>* someFades) : myFades(someFades) {}
		void FadeOut(f32 aSeconds) override { myFades->push_back(aSeconds); }
		std::vector<f32>* myFades;
	};

	// Records the prefabs it is asked to draw.
	class RecordingDrawer : public QG_GuiDrawer
	{
	public:
		void DrawPrefab(const f32 aRect[4], s32 /*aPrefab*/, u32 aColor) override
		{
			myColors.push_back(aColor);
			myRect[0] = aRect[0];
			myRect[1] = aRect[1];
		}
		std::vector<u32> myColors;
		f32 myRect[2] = {};
	};

	class TVNP_RequestTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			QI_Time::ourCurrentTime = 10.0f;
			Load(-1);
		}
		void TearDown() override { QI_Time::ourCurrentTime = 0.0f; }
		void Load(s32 aMissingType)
		{
			myRoot = TVNP_MessagesDataFolder::Read("root" + std::to_string(aMissingType + 1), locData(aMissingType));
			ASSERT_NE(myRoot.get(), nullptr);
			TVNO_Request::Init(myRoot.get());
			myModel = TVNP_Request::Create(myRoot.get(), MakeLinks());
		}
		TVNP_Request::Links MakeLinks()
		{
			TVNP_Request::Links links;
			links.myAddScriptEvent = [this](u32 aHash, u32 anInstance, const char16_t* aText, u32 aKind, u32 aKey) {
				EXPECT_EQ(aHash, anInstance);
				myEvents.push_back({ aHash, aText, aKind, aKey });
				return true;
			};
			links.myAddMinimapMarker = [this](const QC_Vector3f&, f32 aRadius, const char*, s32 aFlashes, f32, u32, f32 aTimeToDie) {
				myMinimapMarkers.push_back({ aRadius, f32(aFlashes), aTimeToDie });
			};
			links.myGroundHeight = [](f32, f32) { return 2.0f; };
			links.myCreateMarkerModel = [this](const char*, const QC_Vector3f&, f32, u32) -> std::unique_ptr<TVNP_Request::MarkerModel> {
				if (myFailModelsFlag)
					return nullptr;
				return std::make_unique<RecordingModel>(&myFades);
			};
			links.myVisibleUnitPosition = [](s32 aUnit, QC_Vector3f& aPosition) {
				aPosition = QC_Vector3f(f32(aUnit), 0.0f, 0.0f);
				return aUnit != 7;
			};
			links.myUnitTeam = [](s32 aUnit) { return aUnit < 100 ? 1 : 2; };
			links.myPlayer = [](u8 aSlot) {
				TVNP_Request::PlayerText text;
				text.myPresentFlag = aSlot < 4 || aSlot == 255;
				text.myName = aSlot == 255 ? u"Observer" : u"P" + std::u16string(1, char16_t(u'0' + aSlot % 10));
				text.myRole = u"Armor";
				text.myTeam = aSlot < 2 ? 1 : 2;
				return text;
			};
			links.myLocalSlot = [this]() { return myLocal; };
			links.myGridText = [](const QC_Vector3f&) { return std::u16string(u"C4"); };
			links.myWorldToScreen = [this](const QC_Vector3f& aPosition, f32& anX, f32& aY) {
				myProjected.push_back(aPosition);
				anX = 0.5f;
				aY = 0.5f;
				return myOnScreenFlag;
			};
			links.myPointer = [this](f32& anX, f32& aY, bool& aPressedFlag) {
				anX = myPointerX;
				aY = 0.5f;
				aPressedFlag = myPressedFlag;
			};
			links.myAcceptRequest = [this](u32 anId) {
				myAccepted.push_back(anId);
				return true;
			};
			links.mySendRequest = [this](s32 aType, s32 aUnit, f32, f32, u32, const char16_t*) {
				mySent.push_back({ aType, aUnit });
				return true;
			};
			links.mySetRequestGui = [this](bool aShowFlag) {
				myGuiShown = aShowFlag;
				return true;
			};
			return links;
		}
		TVNP_Request::Request Make(u32 aType, u32 anId, u8 aSender, s32 aUnit = -1, const char16_t* aText = u"")
		{
			TVNP_Request::Request request;
			request.myType = aType;
			request.myId = anId;
			request.mySender = aSender;
			request.myTargetUnit = aUnit;
			request.myTimeToDie = QI_Time::ourCurrentTime + 30.0f;
			request.myX = 30.0f;
			request.myZ = 60.0f;
			request.myText = aText;
			return request;
		}

		std::vector<QC_Vector3f> myProjected;
		TVNP_MessagesDataFolder myFolder;
		LogCapture myLog;
		std::unique_ptr<Ice, void (*)(Ice*)> myRoot{ nullptr, &Ice::Delete };
		std::unique_ptr<TVNP_Request> myModel;
		std::vector<Event> myEvents;
		std::vector<std::array<f32, 3>> myMinimapMarkers;
		std::vector<f32> myFades;
		std::vector<u32> myAccepted;
		std::vector<std::pair<s32, s32>> mySent;
		bool myGuiShown = false;
		bool myFailModelsFlag = false;
		bool myOnScreenFlag = true;
		bool myPressedFlag = false;
		f32 myPointerX = 0.5f;
		u8 myLocal = 0;
	};
}

// A type above 13, a sender above 15 other than the observer, a target unit
// of 512 or more: refused with a line before any table is read.
TEST_F(TVNP_RequestTest, ARequestOutsideTheTablesIsRefusedBeforeAnythingIsRead)
{
	ASSERT_NE(myModel, nullptr) << myLog.Joined();
	struct Case
	{
		u32 myType;
		u8 mySender;
		s32 myUnit;
		bool myAccepted;
	};
	const Case cases[] = {
		{ 14, 1, -1, false },
		{ 0xFFFFFFFF, 1, -1, false },
		{ 2, 16, -1, false },
		{ 2, 254, -1, false },
		{ 2, 1, 512, false },
		{ 2, 1, 0x7FFFFFFF, false },
		{ 2, 255, -1, true },
		{ 2, 15, 511, true },
	};
	u32 id = 1;
	for (const Case& c : cases)
	{
		const size_t eventsBefore = myEvents.size();
		EXPECT_EQ(myModel->RequestSent(Make(c.myType, id, c.mySender, c.myUnit)), c.myAccepted) << id;
		EXPECT_EQ(myModel->FindRequest(id) != nullptr, c.myAccepted) << id;
		EXPECT_EQ(myEvents.size(), eventsBefore + (c.myAccepted ? 1 : 0)) << id;
		++id;
	}
	EXPECT_TRUE(myLog.Contains("request 1 refused (type 14, sender 1, unit -1)")) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("request 5 refused (type 2, sender 1, unit 512)")) << myLog.Joined();
}

// A persisting request at a position is kept with its marker model and a
// flashing minimap marker that dies with it; a request on a unit has no
// marker model; one that does not persist is not kept and its event names
// the sender and role only.
TEST_F(TVNP_RequestTest, APersistingRequestIsKeptWithItsMarkersAndEveryRequestRaisesItsEvent)
{
	ASSERT_NE(myModel, nullptr) << myLog.Joined();
	ASSERT_TRUE(myModel->RequestSent(Make(5, 1, 1)));
	ASSERT_NE(myModel->FindRequest(1), nullptr);
	EXPECT_TRUE(myModel->HasMarker(1));
	ASSERT_EQ(myEvents.size(), 1u);
	EXPECT_EQ(myEvents[0].myHash, QC_HashString("Event_REQ_DEFENDHERE"));
	EXPECT_EQ(myEvents[0].myText, u"P1 (Armor) REQ_DEFENDHERE at C4");
	EXPECT_EQ(myEvents[0].myKind, 1u);
	EXPECT_EQ(myEvents[0].myKey, 1u);
	ASSERT_EQ(myMinimapMarkers.size(), 1u);
	EXPECT_FLOAT_EQ(myMinimapMarkers[0][0], 4.0f);
	EXPECT_FLOAT_EQ(myMinimapMarkers[0][1], 6.0f);
	EXPECT_FLOAT_EQ(myMinimapMarkers[0][2], 40.0f);

	// On a unit of the local team, and on one of the other team.
	ASSERT_TRUE(myModel->RequestSent(Make(2, 2, 1, 40)));
	EXPECT_FALSE(myModel->HasMarker(2));
	EXPECT_EQ(myEvents.back().myText, u"P1 (Armor) REQ_ATTENTION on ally at C4");
	ASSERT_TRUE(myModel->RequestSent(Make(2, 3, 1, 140)));
	EXPECT_EQ(myEvents.back().myText, u"P1 (Armor) REQ_ATTENTION on enemy at C4");
	// A hidden unit: no position, an empty text and no minimap marker.
	ASSERT_TRUE(myModel->RequestSent(Make(2, 4, 1, 7)));
	EXPECT_EQ(myEvents.back().myText, u"");
	EXPECT_EQ(myMinimapMarkers.size(), 3u);

	ASSERT_TRUE(myModel->RequestSent(Make(0, 5, 2)));
	EXPECT_EQ(myModel->FindRequest(5), nullptr);
	EXPECT_FALSE(myModel->HasMarker(5));
	EXPECT_EQ(myEvents.back().myText, u"P2 (Armor) REQ_SORRY");
	EXPECT_EQ(myModel->GetRequests().size(), 4u);

	// A marker model that cannot be made: logged, the request stays.
	myFailModelsFlag = true;
	ASSERT_TRUE(myModel->RequestSent(Make(5, 6, 1)));
	EXPECT_NE(myModel->FindRequest(6), nullptr);
	EXPECT_FALSE(myModel->HasMarker(6));
	EXPECT_TRUE(myLog.Contains("Could not create generic model models/marker.qrb!")) << myLog.Joined();
}

// The strategic map's categories the local player's kept requests ask
// for: another player's requests and those not kept mark nothing.
TEST_F(TVNP_RequestTest, TheLocalPlayersKeptRequestsMarkTheCategoriesTheyAskFor)
{
	ASSERT_NE(myModel, nullptr) << myLog.Joined();
	EXPECT_EQ(myModel->GetOpenRequestCategories(), (std::array<bool, 9>{}));
	ASSERT_TRUE(myModel->RequestSent(Make(9, 1, 0)));
	ASSERT_TRUE(myModel->RequestSent(Make(11, 2, 0)));
	ASSERT_TRUE(myModel->RequestSent(Make(8, 3, 1)));
	ASSERT_TRUE(myModel->RequestSent(Make(10, 4, 0)));
	ASSERT_TRUE(myModel->RequestSent(Make(5, 5, 0)));
	EXPECT_EQ(myModel->GetOpenRequestCategories(), (std::array<bool, 9>{ true, true, false, false, false, false, false, true, true }));
	myLocal = 1;
	EXPECT_EQ(myModel->GetOpenRequestCategories(), (std::array<bool, 9>{ false, false, false, false, false, false, true, false, false }));
}

// The written text is only ever a value of the format: its own
// conversions are shown as written.
TEST_F(TVNP_RequestTest, AWrittenTextIsAValueNeverAFormat)
{
	ASSERT_NE(myModel, nullptr) << myLog.Joined();
	ASSERT_TRUE(myModel->RequestSent(Make(13, 1, 1, -1, u"%s%d%n%%")));
	EXPECT_EQ(myEvents.back().myText, u"P1 (Armor) wrote '%s%d%n%%' at C4");
	EXPECT_EQ(myModel->BuildInfoString(*myModel->FindRequest(1), false), u"REQ_WRITETOPOS P1 Armor");
}

// Acceptances: an unknown id is logged, the local player's own acceptance
// is kept, each raises the accepted event with its text.
TEST_F(TVNP_RequestTest, AnAcceptanceIsAnnouncedAndTheLocalPlayersIsKept)
{
	ASSERT_NE(myModel, nullptr) << myLog.Joined();
	ASSERT_TRUE(myModel->RequestSent(Make(5, 9, 1)));
	myModel->RequestAccepted(10, 2);
	EXPECT_TRUE(myLog.Contains("Invalid accept request encountered; id = 10, player = 2")) << myLog.Joined();
	myModel->RequestAccepted(9, 2);
	EXPECT_FALSE(myModel->FindRequest(9)->myAcceptedByMeFlag);
	EXPECT_EQ(myEvents.back().myHash, QC_HashString("RequestAccepted"));
	EXPECT_EQ(myEvents.back().myText, u"P2 (Armor) accepted P1's REQ_DEFENDHERE at C4");
	EXPECT_EQ(myEvents.back().myKey, 9u);
	myModel->RequestAccepted(9, 0);
	EXPECT_TRUE(myModel->FindRequest(9)->myAcceptedByMeFlag);
}

// Requests go at their time to die, their markers fading out over 0.25 s.
TEST_F(TVNP_RequestTest, ExpiredRequestsGoWithTheirMarkers)
{
	ASSERT_NE(myModel, nullptr) << myLog.Joined();
	for (u32 id = 1; id <= 3; ++id)
	{
		TVNP_Request::Request request = Make(5, id, 1);
		request.myTimeToDie = 10.0f + f32(id);
		ASSERT_TRUE(myModel->RequestSent(request));
	}
	QI_Time::ourCurrentTime = 12.5f;
	myModel->RemoveExpiredRequests();
	EXPECT_EQ(myModel->GetRequests().size(), 1u);
	EXPECT_NE(myModel->FindRequest(3), nullptr);
	EXPECT_EQ(myFades, (std::vector<f32>{ 0.25f, 0.25f }));
	EXPECT_TRUE(myModel->HasMarker(3));
	EXPECT_FALSE(myModel->HasMarker(1));
}

// The icon fades in within 0.25 s of the hover and out within 0.25 s of
// leaving; a click accepts another player's request once, never the
// player's own; behind the camera nothing is drawn.
TEST_F(TVNP_RequestTest, HoveringAMarkerFadesItsIconAndAClickAcceptsAnotherPlayersRequestOnce)
{
	ASSERT_NE(myModel, nullptr) << myLog.Joined();
	ASSERT_TRUE(myModel->RequestSent(Make(5, 1, 1)));
	ASSERT_TRUE(myModel->RequestSent(Make(2, 2, 0)));
	RecordingDrawer drawer;
	myPointerX = 5.0f;
	myModel->DrawMarkerIcons(&drawer);
	ASSERT_EQ(drawer.myColors.size(), 2u);
	EXPECT_EQ(drawer.myColors[0], (u32(0.6f * 255.0f) << 24) | 0x000A141Eu);
	myPointerX = 0.5f;
	myModel->DrawMarkerIcons(&drawer);
	QI_Time::ourCurrentTime += 0.125f;
	EXPECT_NEAR(myModel->GetMarkerAlpha(1), 0.5f, 1e-4f);
	QI_Time::ourCurrentTime += 0.25f;
	EXPECT_FLOAT_EQ(myModel->GetMarkerAlpha(1), 1.0f);
	myPressedFlag = true;
	myModel->DrawMarkerIcons(&drawer);
	EXPECT_EQ(myAccepted, std::vector<u32>{ 1u });
	myModel->RequestAccepted(1, 0);
	myModel->DrawMarkerIcons(&drawer);
	EXPECT_EQ(myAccepted, std::vector<u32>{ 1u });
	myPressedFlag = false;
	myPointerX = 5.0f;
	myModel->DrawMarkerIcons(&drawer);
	QI_Time::ourCurrentTime += 0.125f;
	EXPECT_NEAR(myModel->GetMarkerAlpha(1), 0.5f, 1e-4f);
	QI_Time::ourCurrentTime += 0.25f;
	EXPECT_FLOAT_EQ(myModel->GetMarkerAlpha(1), 0.0f);

	// Behind the camera: no icon.
	myOnScreenFlag = false;
	const size_t drawn = drawer.myColors.size();
	myModel->DrawMarkerIcons(&drawer);
	EXPECT_EQ(drawer.myColors.size(), drawn);
}

// A request on a unit shows its icon over the unit while the local team
// sees it (none over a hidden unit), and another player's is accepted by a
// click on it once, as a placed one.
TEST_F(TVNP_RequestTest, ARequestOnAUnitShowsItsIconOverTheUnitAndAClickAcceptsIt)
{
	ASSERT_NE(myModel, nullptr) << myLog.Joined();
	ASSERT_TRUE(myModel->RequestSent(Make(2, 4, 1, 40)));
	ASSERT_TRUE(myModel->RequestSent(Make(2, 5, 1, 7)));
	RecordingDrawer drawer;
	myPointerX = 5.0f;
	myProjected.clear();
	myModel->DrawMarkerIcons(&drawer);
	ASSERT_EQ(myProjected.size(), 1u) << "no icon over the hidden unit 7";
	EXPECT_EQ(myProjected[0].x, 40.0f);
	EXPECT_GT(myProjected[0].y, 0.0f) << "raised over the unit";
	EXPECT_EQ(drawer.myColors.size(), 1u);
	myPointerX = 0.5f;
	myModel->DrawMarkerIcons(&drawer);
	QI_Time::ourCurrentTime += 0.5f;
	EXPECT_FLOAT_EQ(myModel->GetMarkerAlpha(4), 1.0f);
	myPressedFlag = true;
	myModel->DrawMarkerIcons(&drawer);
	myModel->RequestAccepted(4, 0);
	myModel->DrawMarkerIcons(&drawer);
	EXPECT_EQ(myAccepted, std::vector<u32>{ 4u });
}

// The screen's buttons: a persisting type is selected for placing, another
// is sent at once and the menu closes; closing drops the type.
TEST_F(TVNP_RequestTest, ChoosingATypeSelectsAPlacedOneAndSendsAnotherAtOnce)
{
	ASSERT_NE(myModel, nullptr) << myLog.Joined();
	myModel->SetMenuVisible(true);
	EXPECT_TRUE(myGuiShown);
	myModel->SetSelectedTacticalAid(77);
	myModel->ChooseType(12);
	EXPECT_TRUE(myModel->IsPlacingRequest());
	EXPECT_EQ(myModel->GetSelectedTacticalAid(), 77u);
	myModel->ChooseType(5);
	EXPECT_EQ(myModel->GetSelectedType(), 5u);
	EXPECT_EQ(myModel->GetSelectedTacticalAid(), 0u);
	EXPECT_TRUE(mySent.empty());
	myModel->ChooseType(1);
	EXPECT_EQ(mySent, (std::vector<std::pair<s32, s32>>{ { 1, -1 } }));
	EXPECT_FALSE(myModel->IsMenuVisible());
	EXPECT_FALSE(myGuiShown);
	EXPECT_EQ(myModel->GetSelectedType(), u32(TVNP_Request::NO_TYPE));
	EXPECT_FALSE(myModel->IsPlacingRequest());
}

// Data without a type fails the model's creation with its line.
TEST_F(TVNP_RequestTest, AMissingRequestTypeFailsTheModel)
{
	Load(7);
	EXPECT_EQ(myModel, nullptr);
	EXPECT_TRUE(myLog.Contains("Missing request type 7")) << myLog.Joined();
}
