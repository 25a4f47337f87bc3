// TVNP_Request: the team requests of a match, one model per match, made by
// the player view. It reads the 14 request types from the GUI settings
// ("myPlayState.myStrategicMap" for the texts, "myRequests" for the types),
// keeps the requests whose type persists (TVNO_Request's
// "myIsPersistingFlag") until their time to die, shows each one placed at a
// map position as a marker model with a hoverable icon and text, flashes it
// on the minimap and raises a game event for every request and every
// acceptance. A team-mate accepts one with a click on its icon. It also
// holds the request type being chosen or placed (14: none) with its tactical
// aid, and opens and closes the "Request" screen.
//
// A RequestSent from the network or a replay is checked before anything is
// read: a type above 13, a sender above 15 other than the observer (255) or
// a target unit of 512 or more is refused with its line; the written text is
// only ever an argument of the localised format, never a format itself.
//
// What it needs of the view (game, units, camera, screens) comes through its
// Links, so that it runs without a full view in tests. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Ice;
class QG_GuiDrawer;

class TVNP_Request
{
public:
	enum : u32
	{
		NUM_TYPES = 14,
		// No type selected.
		NO_TYPE = 14,
		TYPE_TACTICAL_AID = 12,
		TYPE_WRITE_TO_POSITION = 13,
		// The sender index of the observer record.
		OBSERVER_SLOT = 255,
		NUM_PLAYER_SLOTS = 16,
		NUM_UNIT_SLOTS = 512,
	};

	// One request as the game sent it. myTargetUnit: a unit index below 512,
	// negative when the request is placed at a map position.
	struct Request
	{
		u32 myType = 0;
		u32 myId = 0;
		u8 mySender = 0;
		f32 myTimeToDie = 0.0f;
		s32 myTargetUnit = -1;
		f32 myX = 0.0f;
		f32 myZ = 0.0f;
		u32 mySupportId = 0;
		std::u16string myText;
		bool myAcceptedByMeFlag = false;
		u32 myHighlight = 3;
	};

	// The look and texts of one type, from "myRequests.<type key>".
	struct TypeRecord
	{
		std::u16string myName;
		std::u16string myInfoString;
		std::u16string myInfoStringAtGrid;
		std::u16string myInfoStringAtUnit;
		std::string myGlobalScriptedEventName;
		std::string myIconPrefab;
		std::string myMinimapFlashIcon;
		f32 myMinimapFlashTime = 0.0f;
		s32 myNumberOfMinimapFlashes = 0;
		f32 myIconScale = 0.0f;
		f32 myMegaMapIconScale = 0.0f;
		f32 myMiniMapIconSize = 0.0f;
		std::string myModel;
		f32 myModelScale = 0.0f;
		u32 myColor = 0xFFFFFFFF;
	};

	// A player as the texts name it; myPresentFlag false: no such record.
	struct PlayerText
	{
		bool myPresentFlag = false;
		std::u16string myName;
		std::u16string myRole;
		s32 myTeam = 0;
	};

	// A marker model in the world (the view's generic model).
	class MarkerModel
	{
	public:
		virtual ~MarkerModel() = default;
		// Fades the model out over aSeconds (it is deleted afterwards).
		virtual void FadeOut(f32 aSeconds) = 0;
	};

	// What the model needs of the view; every link may be empty (then it
	// does nothing and answers false, none or empty).
	struct Links
	{
		// The game's command interface for the local player.
		std::function<bool(s32 aType, s32 aTargetUnit, f32 aX, f32 aZ, u32 aSupportId, const char16_t* aText)> mySendRequest;
		std::function<bool(u32 aRequestId)> myAcceptRequest;
		// The game events screen's script event by name (kind 1, the request
		// id as key).
		std::function<bool(u32 anEventHash, u32 anInstanceName, const char16_t* aText, u32 aKind, u32 aKey)> myAddScriptEvent;
		// A flashing minimap marker deleted when its flashing ends.
		std::function<void(const QC_Vector3f& aPosition, f32 aRadius, const char* anIcon, s32 aNumFlashes, f32 aFlashTime,
			u32 aColor, f32 aTimeToDie)>
			myAddMinimapMarker;
		// The ground height at (x, z): the highest ground object or the
		// height field, whichever is higher.
		std::function<f32(f32 aX, f32 aZ)> myGroundHeight;
		// The marker model of a file at a position, scaled and tinted; null
		// when it cannot be made.
		std::function<std::unique_ptr<MarkerModel>(const char* aFile, const QC_Vector3f& aPosition, f32 aScale, u32 aColor)>
			myCreateMarkerModel;
		// The position of a unit the local player sees; false when the unit
		// does not exist or is hidden.
		std::function<bool(s32 aUnit, QC_Vector3f& aPosition)> myVisibleUnitPosition;
		// The team of a unit (0: none or unknown).
		std::function<s32(s32 aUnit)> myUnitTeam;
		// A player record by slot (255 the observer).
		std::function<PlayerText(u8 aSlot)> myPlayer;
		// The local player's slot.
		std::function<u8()> myLocalSlot;
		// The strategic map's grid text of a position.
		std::function<std::u16string(const QC_Vector3f& aPosition)> myGridText;
		// The name of a tactical aid by support id (empty when none matches).
		std::function<std::u16string(u32 aSupportId)> myTacticalAidName;
		// The strategic map is showing.
		std::function<bool()> myStrategicMapShown;
		// A replay plays.
		std::function<bool()> myReplaying;
		// The marker icons may be hovered (no modal input, no drag or
		// placing, a selection that can be ordered).
		std::function<bool()> myHoverAllowed;
		// World to screen fractions; false behind the camera.
		std::function<bool(const QC_Vector3f& aPosition, f32& anX, f32& aY)> myWorldToScreen;
		// The pointer in screen fractions and its left button going down
		// this frame.
		std::function<void(f32& anX, f32& aY, bool& aLeftPressedFlag)> myPointer;
		// The view cancels the world's mouse input of this frame.
		std::function<void()> myCancelWorldMouseInput;
		// The tactical aid with that support id starts aiming.
		std::function<void(u32 aSupportId)> myStartUsingTacticalAid;
		// Opens the tactical-aid menu.
		std::function<void()> myOpenTacticalAids;
		// The "Request" GUI: shown (true) or hidden (false).
		std::function<bool(bool aShowFlag)> mySetRequestGui;
		// The UI handler's position-text input closes.
		std::function<void()> myClosePositionText;
	};

	// Made and initialised from the GUI settings; null (logged) when the
	// settings lack what Init reads.
	static std::unique_ptr<TVNP_Request> Create(const Ice* aGuiSettings, Links someLinks);
	~TVNP_Request();
	TVNP_Request(const TVNP_Request&) = delete;
	TVNP_Request& operator=(const TVNP_Request&) = delete;

	// Reads "myPlayState.myStrategicMap" (missing: false), its
	// "myRequestTextColor", then "myRequestAcceptedStringAtGrid",
	// "myAlliedUnitString", "myEnemyUnitString" and the 14 type records; the
	// first missing type logs "Missing request type %u" and fails.
	bool Init(const Ice* aGuiSettings);

	// The RequestSent event. False (logged) for a refused request; a type
	// that does not persist raises its event and is not kept.
	bool RequestSent(const Request& aRequest);
	// The RequestAccepted event; an unknown id is logged and ignored.
	void RequestAccepted(u32 anId, u8 aPlayer);
	// Each frame: requests past their time to die go with their markers.
	void RemoveExpiredRequests();
	// Each frame from the UI handler's drawing: the marker icons, their
	// hover text and the click that accepts. Nothing while the strategic
	// map shows.
	void DrawMarkerIcons(QG_GuiDrawer* aDrawer);

	// The request's world position; false when it cannot be known.
	bool GetRequestPosition(const Request& aRequest, QC_Vector3f& aPosition) const;
	// The request's text: the short form, or the event form naming the grid
	// or the unit.
	std::u16string BuildInfoString(const Request& aRequest, bool anEventFormFlag) const;
	std::u16string BuildRequestAcceptedText(const Request& aRequest, u8 anAcceptingPlayer) const;

	// Opens (activates "Request") or closes the request screen; closing
	// drops the selected type and tactical aid and closes the position-text
	// input.
	void SetMenuVisible(bool aVisibleFlag);
	bool IsMenuVisible() const { return myMenuShownFlag; }
	// Makes aType the selected one (14: none); a type other than 12 clears
	// the tactical aid. Closes the position-text input.
	void SelectType(u32 aType);
	u32 GetSelectedType() const { return mySelectedType; }
	// The selected type persists: a request is being placed.
	bool IsPlacingRequest() const;
	void SetSelectedTacticalAid(u32 aSupportId) { mySelectedTacticalAid = aSupportId; }
	u32 GetSelectedTacticalAid() const { return mySelectedTacticalAid; }

	// A request of the screen's button: a persisting type is selected for
	// placing, another is sent at once and the menu closes.
	void ChooseType(u32 aType);

	// The kept requests (those whose type persists), and one by id.
	const std::vector<std::unique_ptr<Request>>& GetRequests() const { return myRequests; }
	const Request* FindRequest(u32 anId) const;
	// The unit categories (0 to 8, as the strategic map counts them) that
	// the local player's kept requests ask for: type 7 marks category 2,
	// type 8 category 6, type 9 categories 0 and 1, type 10 category 4 and
	// type 11 categories 7 and 8.
	std::array<bool, 9> GetOpenRequestCategories() const;
	// The links: the view sets them on creation; a test of a whole match
	// may put its own pointer and projection in.
	Links& GetLinks() { return myLinks; }
	Request* FindRequest(u32 anId);
	const TypeRecord& GetTypeRecord(u32 aType) const { return myTypes[aType < NUM_TYPES ? aType : 0]; }
	u32 GetRequestTextColor() const { return myRequestTextColor; }
	// The icon's alpha of a request's marker (0 to 1) by its hover times.
	f32 GetMarkerAlpha(u32 aRequestId);
	bool HasMarker(u32 aRequestId) const;

private:
	struct Marker
	{
		std::unique_ptr<MarkerModel> myModel;
		u32 myRequestId = 0;
		f32 myHoverStart = -1.0f;
		f32 myHoverEnd = -1.0f;
	};

	explicit TVNP_Request(Links someLinks);
	bool PrivAddRequestMarker(const Request& aRequest);
	// The icon of a request at a world point (its marker's, or over its
	// unit), with the hover's typed text and the click that accepts it.
	void PrivDrawMarkerIcon(QG_GuiDrawer* aDrawer, Marker& aMarker, const Request& aRequest, bool aHoverAllowedFlag,
		const QC_Vector3f& aPosition);
	f32 PrivGroundHeight(f32 anX, f32 aZ) const;
	PlayerText PrivPlayer(u8 aSlot) const;

	Links myLinks;
	u32 myRequestTextColor = 0xFFFFA0A0;
	std::vector<Marker> myMarkers;
	// The hover records of the requests' icons over their units (no model).
	std::vector<Marker> myUnitIcons;
	bool myMenuShownFlag = false;
	std::vector<std::unique_ptr<Request>> myRequests;
	std::u16string myAcceptedFormat;
	std::u16string myAlliedUnitText;
	std::u16string myEnemyUnitText;
	std::string myAcceptedEventName;
	TypeRecord myTypes[NUM_TYPES];
	u32 mySelectedType = NO_TYPE;
	u32 mySelectedTacticalAid = 0;
};
