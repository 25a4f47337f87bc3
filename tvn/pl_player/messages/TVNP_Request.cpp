// TVNP_Request: the team requests of a match (see the header).
#include "TVNP_Request.h"

#include "Ice.h"
#include "PLP_TextFormat.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_GuiDrawer.h"
#include "QI_Time.h"
#include "TVNO_Request.h"

#include <algorithm>
#include <cstring>

namespace
{
	// GetMarkerAlpha multiplies elapsed time by 4.0f, the inverse of this quarter second, so the
	// two values must change together.
	constexpr f32 locFadeSeconds = 0.25f;
	constexpr f32 locTypedCharactersPerSecond = 100.0f;
	// Width in screen fractions allowed per typed character, so 20 characters ask for 0.15 of the
	// screen width.
	constexpr f32 locHoverTextScale = 0.0075f;
	// The marker icon stands above the request's point.
	constexpr f32 locIconRaise = 15.0f;
	// The kind of a request's game event.
	constexpr u32 locRequestEventKind = 1;

	// A missing member gives an empty string, because a std::string must not be built from a null
	// pointer.
	std::string locName(const Ice* aNode, const char* aMember)
	{
		const char* value = Ice::GetMemberValue(aNode, aMember, Ice::FAIL_SILENT);
		return value ? value : "";
	}
	// A missing number reads as 0 here and in locInt, so code that uses the value must cope with
	// 0.
	f32 locFloat(const Ice* aNode, const char* aMember)
	{
		return Ice::GetMember(aNode, aMember, Ice::FAIL_SILENT) ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aMember, aNode) : 0.0f;
	}
	s32 locInt(const Ice* aNode, const char* aMember)
	{
		return Ice::GetMember(aNode, aMember, Ice::FAIL_SILENT) ? Ice::GetMemberValueInt(Ice::FAIL_SILENT, aMember, aNode) : 0;
	}
	// An ARGB colour node; a missing one reads as all bits set.
	u32 locColor(const Ice* aNode, const char* aMember, u32 aDefault)
	{
		const Ice* color = Ice::GetMember(aNode, aMember, Ice::FAIL_SILENT);
		return color ? Ice::GetColorARGB(color) : aDefault;
	}
}

// Construction has two steps because Init can fail. The caller gets either a model with its whole
// type table filled or null, never a partly filled one.
std::unique_ptr<TVNP_Request> TVNP_Request::Create(const Ice* aGuiSettings, Links someLinks)
{
	std::unique_ptr<TVNP_Request> model(new TVNP_Request(std::move(someLinks)));
	if (!model->Init(aGuiSettings))
		return nullptr;
	return model;
}

TVNP_Request::TVNP_Request(Links someLinks)
	: myLinks(std::move(someLinks))
{
}

TVNP_Request::~TVNP_Request() = default;

// Fails when the strategic map node or any one request type is missing. Single members missing
// inside a type do not fail; they read as empty texts, 0 or the default colour.
bool TVNP_Request::Init(const Ice* aGuiSettings)
{
	const Ice* map = Ice::GetMember(aGuiSettings, "myPlayState.myStrategicMap", Ice::FAIL_SILENT);
	if (!map)
	{
		QC_ERROR("TVNP_Request: missing myPlayState.myStrategicMap");
		return false;
	}
	myRequestTextColor = locColor(map, "myRequestTextColor", 0xFFFFA0A0);
	myAcceptedFormat = PLP_LocText(map, "myRequestAcceptedStringAtGrid");
	myAlliedUnitText = PLP_LocText(map, "myAlliedUnitString");
	myEnemyUnitText = PLP_LocText(map, "myEnemyUnitString");
	myAcceptedEventName = locName(map, "myGlobalRequestAcceptedEvent");
	const Ice* requests = Ice::GetMember(aGuiSettings, "myRequests", Ice::FAIL_SILENT);
	// The table is filled by type number, which lets the other methods index myTypes directly with
	// a request's myType once that is known to be below NUM_TYPES.
	for (u32 type = 0; type < NUM_TYPES; ++type)
	{
		const Ice* node = Ice::GetMember(requests, TVNO_Request::GetTypeName(s32(type)), Ice::FAIL_SILENT);
		if (!node)
		{
			QC_ERROR("Missing request type %u", type);
			return false;
		}
		TypeRecord& record = myTypes[type];
		record.myName = PLP_LocText(node, "myName");
		record.myInfoString = PLP_LocText(node, "myInfoString");
		record.myInfoStringAtGrid = PLP_LocText(node, "myInfoStringAtGrid");
		record.myInfoStringAtUnit = PLP_LocText(node, "myInfoStringAtUnit");
		record.myGlobalScriptedEventName = locName(node, "myGlobalScriptedEventName");
		record.myIconPrefab = locName(node, "myIconPrefab");
		record.myMinimapFlashIcon = locName(node, "myMinimapFlashIcon");
		record.myMinimapFlashTime = locFloat(node, "myMinimapFlashTime");
		record.myNumberOfMinimapFlashes = locInt(node, "myNumberOfMinimapFlashes");
		record.myIconScale = locFloat(node, "myIconScale");
		record.myMegaMapIconScale = locFloat(node, "myMegaMapIconScale");
		record.myMiniMapIconSize = locFloat(node, "myMiniMapIconSize");
		record.myModel = locName(node, "myModel");
		record.myModelScale = locFloat(node, "myModelScale");
		record.myColor = locColor(node, "myColor", 0xFFFFFFFF);
	}
	return true;
}

// ---------------------------------------------------------------------------
// Events

bool TVNP_Request::RequestSent(const Request& aRequest)
{
	// What a host or a replay sends is checked before any table is read.
	if (aRequest.myType >= NUM_TYPES || (aRequest.mySender >= NUM_PLAYER_SLOTS && aRequest.mySender != OBSERVER_SLOT) ||
		aRequest.myTargetUnit >= s32(NUM_UNIT_SLOTS))
	{
		// A negative target unit passes the check on purpose: it marks a request placed on the
		// ground at myX and myZ. Only the upper bound matters for units.
		QC_ERROR("TVNP_Request: request %u refused (type %u, sender %u, unit %d)", aRequest.myId, aRequest.myType,
			u32(aRequest.mySender), aRequest.myTargetUnit);
		return false;
	}
	const TypeRecord& type = myTypes[aRequest.myType];
	const bool persistFlag = TVNO_Request::IsPersisting(s32(aRequest.myType));
	const Request* kept = &aRequest;
	// Only persisting types are stored and can later be found, drawn or accepted by id. The others
	// raise their game event below and leave nothing behind.
	if (persistFlag)
	{
		// Each request has its own heap allocation, so the kept pointer and those from FindRequest
		// stay valid when the vector grows or is reordered. They end when RemoveExpiredRequests
		// drops the request.
		myRequests.push_back(std::make_unique<Request>(aRequest));
		kept = myRequests.back().get();
		// Requests on units get no model in the world; DrawMarkerIcons creates their icon record
		// when the unit is first seen. A model that cannot be created does not stop the request.
		if (kept->myTargetUnit < 0)
			(void)PrivAddRequestMarker(*kept);
	}
	const std::u16string text = BuildInfoString(*kept, true);
	const u32 eventHash = QC_HashString(type.myGlobalScriptedEventName.c_str());
	if (myLinks.myAddScriptEvent)
		(void)myLinks.myAddScriptEvent(eventHash, eventHash, text.c_str(), locRequestEventKind, kept->myId);
	QC_Vector3f position;
	// For a request on a unit the position lookup fails while the unit is not visible, and then no
	// minimap marker is added. Visibility is tested only here, once, when the request arrives.
	if (persistFlag && myLinks.myAddMinimapMarker && GetRequestPosition(*kept, position))
		myLinks.myAddMinimapMarker(position, type.myMiniMapIconSize, type.myMinimapFlashIcon.c_str(),
			type.myNumberOfMinimapFlashes, type.myMinimapFlashTime, type.myColor, kept->myTimeToDie);
	return true;
}

void TVNP_Request::RequestAccepted(u32 anId, u8 aPlayer)
{
	// An accept can arrive after RemoveExpiredRequests has dropped the request. It is then logged
	// and has no other effect.
	Request* request = FindRequest(anId);
	if (!request)
	{
		QC_ERROR("Invalid accept request encountered; id = %u, player = %u", anId, u32(aPlayer));
		return;
	}
	// This flag makes PrivDrawMarkerIcon ignore further clicks on the request. Accepts by other
	// players leave it unset, so the local player can still accept too.
	if (myLinks.myLocalSlot && aPlayer == myLinks.myLocalSlot())
		request->myAcceptedByMeFlag = true;
	if (!TVNO_Request::IsPersisting(s32(request->myType)))
		return;
	// The text is empty when either player is not present or the target unit is not visible; the
	// event is raised all the same.
	const std::u16string text = BuildRequestAcceptedText(*request, aPlayer);
	const u32 eventHash = QC_HashString(myAcceptedEventName.c_str());
	if (myLinks.myAddScriptEvent)
		(void)myLinks.myAddScriptEvent(eventHash, eventHash, text.c_str(), locRequestEventKind, anId);
}

// Removes by moving the last element into the gap, so neither list keeps its order. With A expired
// in [A, B, C] the list becomes [C, B], and index 0 is examined again because C has not been
// checked yet.
void TVNP_Request::RemoveExpiredRequests()
{
	for (std::size_t i = 0; i < myRequests.size();)
	{
		// myTimeToDie is a point on the game clock, not a duration. A request due at 60.0 is still
		// kept at exactly 60.0 and goes on the first call after that.
		if (myRequests[i]->myTimeToDie >= QI_Time::ourCurrentTime)
		{
			++i;
			continue;
		}
		const u32 id = myRequests[i]->myId;
		for (std::size_t m = 0; m < myMarkers.size(); ++m)
		{
			if (myMarkers[m].myRequestId != id)
				continue;
			// The fade has to be started before the next statements, which destroy the marker's
			// hold on its model. Icon records of unit requests are not touched here;
			// DrawMarkerIcons clears those.
			if (myMarkers[m].myModel)
				myMarkers[m].myModel->FadeOut(locFadeSeconds);
			myMarkers[m] = std::move(myMarkers.back());
			myMarkers.pop_back();
			break;
		}
		myRequests[i] = std::move(myRequests.back());
		myRequests.pop_back();
	}
}

// ---------------------------------------------------------------------------
// Markers

TVNP_Request::PlayerText TVNP_Request::PrivPlayer(u8 aSlot) const
{
	PlayerText text;
	if (myLinks.myPlayer)
		text = myLinks.myPlayer(aSlot);
	return text;
}

f32 TVNP_Request::PrivGroundHeight(f32 anX, f32 aZ) const
{
	return myLinks.myGroundHeight ? myLinks.myGroundHeight(anX, aZ) : 0.0f;
}

bool TVNP_Request::PrivAddRequestMarker(const Request& aRequest)
{
	const TypeRecord& type = myTypes[aRequest.myType];
	const QC_Vector3f position(aRequest.myX, PrivGroundHeight(aRequest.myX, aRequest.myZ), aRequest.myZ);
	std::unique_ptr<MarkerModel> model;
	// A model scale that is missing from the data reads as 0 and is replaced by 1, so the model
	// keeps its own size.
	if (myLinks.myCreateMarkerModel)
		model = myLinks.myCreateMarkerModel(type.myModel.c_str(), position, type.myModelScale > 0.0f ? type.myModelScale : 1.0f,
			type.myColor);
	// Without a marker the placed request also gets no icon, hover text or click, since
	// DrawMarkerIcons walks the markers and not the requests. It remains stored until it expires.
	if (!model)
	{
		QC_ERROR("Could not create generic model %s!", type.myModel.c_str());
		return false;
	}
	Marker marker;
	marker.myModel = std::move(model);
	marker.myRequestId = aRequest.myId;
	myMarkers.push_back(std::move(marker));
	return true;
}

// Looks at placed markers only; a request on a unit answers false even while its icon is drawn.
bool TVNP_Request::HasMarker(u32 aRequestId) const
{
	return std::any_of(myMarkers.begin(), myMarkers.end(), [aRequestId](const Marker& aMarker) { return aMarker.myRequestId == aRequestId; });
}

f32 TVNP_Request::GetMarkerAlpha(u32 aRequestId)
{
	const f32 now = QI_Time::ourCurrentTime;
	// A placed request's marker, or the icon over a request's unit.
	Marker* found = nullptr;
	for (std::vector<Marker>* list : { &myMarkers, &myUnitIcons })
		for (Marker& marker : *list)
			if (!found && marker.myRequestId == aRequestId)
				found = &marker;
	if (found)
	{
		Marker& marker = *found;
		if (marker.myHoverStart > 0.0f)
			return now >= marker.myHoverStart + locFadeSeconds ? 1.0f : std::min(1.0f, (now - marker.myHoverStart) * 4.0f);
		if (marker.myHoverEnd > 0.0f)
		{
			if (now >= marker.myHoverEnd + locFadeSeconds)
			{
				marker.myHoverEnd = -1.0f;
				return 0.0f;
			}
			return std::max(0.0f, 1.0f - (now - marker.myHoverEnd) * 4.0f);
		}
		return 0.0f;
	}
	return 0.0f;
}

void TVNP_Request::DrawMarkerIcons(QG_GuiDrawer* aDrawer)
{
	// With the strategic map open nothing below runs, so hover times stand still and records of
	// gone requests wait for the next drawn frame.
	if (!aDrawer || (myLinks.myStrategicMapShown && myLinks.myStrategicMapShown()))
		return;
	// While a type is being placed no icon counts as hovered, so a click meant for the placement
	// cannot accept a request lying under the pointer. Without the link hovering is allowed.
	const bool hoverAllowedFlag = (!myLinks.myHoverAllowed || myLinks.myHoverAllowed()) && !IsPlacingRequest();
	for (Marker& marker : myMarkers)
	{
		const Request* request = FindRequest(marker.myRequestId);
		if (request && request->myTargetUnit < 0)
		{
			const QC_Vector3f position(request->myX, PrivGroundHeight(request->myX, request->myZ) + locIconRaise, request->myZ);
			PrivDrawMarkerIcon(aDrawer, marker, *request, hoverAllowedFlag, position);
		}
	}
	// The requests on units: their icons over the units the local team
	// sees, hovered and accepted as the placed ones; a gone request's hover
	// record goes with it.
	myUnitIcons.erase(std::remove_if(myUnitIcons.begin(), myUnitIcons.end(),
						  [this](const Marker& anIcon) { return !FindRequest(anIcon.myRequestId); }),
		myUnitIcons.end());
	for (const std::unique_ptr<Request>& request : myRequests)
	{
		QC_Vector3f position;
		// An unseen unit has its icon skipped, but its hover record stays until the request itself
		// is gone.
		if (request->myTargetUnit < 0 || !myLinks.myVisibleUnitPosition || !myLinks.myVisibleUnitPosition(request->myTargetUnit, position))
			continue;
		// The record must outlive the frame, because the fade and the typed text are both measured
		// from the hover times stored in it.
		auto icon = std::find_if(myUnitIcons.begin(), myUnitIcons.end(),
			[&request](const Marker& anIcon) { return anIcon.myRequestId == request->myId; });
		if (icon == myUnitIcons.end())
		{
			Marker fresh;
			fresh.myRequestId = request->myId;
			myUnitIcons.push_back(std::move(fresh));
			// push_back may reallocate the vector and invalidate the old iterator, so it is taken
			// again.
			icon = myUnitIcons.end() - 1;
		}
		position.y += locIconRaise;
		PrivDrawMarkerIcon(aDrawer, *icon, *request, hoverAllowedFlag, position);
	}
}

// Runs in a fixed order: project the point, size the icon, update the hover times, draw, then show
// the text and handle a click if hovered. A point that cannot be projected ends it before the
// hover times change.
void TVNP_Request::PrivDrawMarkerIcon(QG_GuiDrawer* aDrawer, Marker& aMarker, const Request& aRequest, bool aHoverAllowedFlag,
	const QC_Vector3f& aPosition)
{
	const TypeRecord& type = myTypes[aRequest.myType];
	const QC_Vector3f& position = aPosition;
	f32 screenX = 0.0f;
	f32 screenY = 0.0f;
	if (!myLinks.myWorldToScreen || !myLinks.myWorldToScreen(position, screenX, screenY))
		return;
	const s32 prefab = aDrawer->GetPrefabIndex(type.myIconPrefab.c_str());
	const QG_Prefab* look = aDrawer->GetPrefab(prefab);
	// A missing prefab or size counts as one pixel, and the screen size is held to at least 1
	// below so the divisions cannot be by zero.
	const f32 pixelWidth = look && look->myPixelWidth > 0.0f ? look->myPixelWidth : 1.0f;
	const f32 pixelHeight = look && look->myPixelHeight > 0.0f ? look->myPixelHeight : 1.0f;
	const f32 screenWidth = f32(std::max(1, aDrawer->GetScreenWidth()));
	const f32 screenHeight = f32(std::max(1, aDrawer->GetScreenHeight()));
	// Converts pixels to screen fractions around the projected point. A 64 pixel wide prefab on a
	// 1280 pixel wide screen at scale 1 gives a half width of 0.025 and a rectangle 0.05 wide.
	const f32 halfWidth = pixelWidth / screenWidth * 0.5f * type.myIconScale;
	const f32 halfHeight = pixelHeight / screenHeight * 0.5f * type.myIconScale;
	const f32 rect[4] = { screenX - halfWidth, screenY - halfHeight, halfWidth * 2.0f, halfHeight * 2.0f };

	f32 pointerX = -1.0f;
	f32 pointerY = -1.0f;
	bool pressedFlag = false;
	if (myLinks.myPointer)
		myLinks.myPointer(pointerX, pointerY, pressedFlag);
	const bool insideFlag = pointerX >= rect[0] && pointerX <= rect[0] + rect[2] && pointerY >= rect[1] && pointerY <= rect[1] + rect[3];
	const f32 now = QI_Time::ourCurrentTime;
	const bool hoveringFlag = aHoverAllowedFlag && insideFlag;
	if (hoveringFlag)
	{
		// A negative start time means not hovered. The time is set only on the first hovered
		// frame, otherwise the fade and the typing would restart every frame.
		if (aMarker.myHoverStart < 0.0f)
			aMarker.myHoverStart = now;
		aMarker.myHoverEnd = -1.0f;
	}
	else
	{
		// Only the frame on which the pointer leaves records the end time; the start is then made
		// negative, so later frames let the fade-out run on.
		if (aMarker.myHoverStart >= 0.0f)
			aMarker.myHoverEnd = now;
		aMarker.myHoverStart = -1.0f;
	}
	// GetMarkerAlpha finds the marker by request id, so aMarker must already be in one of the two
	// lists and its hover times must be updated before this call.
	const f32 fade = GetMarkerAlpha(aRequest.myId);
	// The icon never falls below 60 percent opacity: a fade of 0 gives 153, 0.5 gives 204 and 1
	// gives 255. This replaces the alpha byte of the type's colour.
	const u32 alpha = u32((fade * 0.4f + 0.6f) * 255.0f) & 0xFF;
	aDrawer->DrawPrefab(rect, prefab, (alpha << 24) | (type.myColor & 0x00FFFFFF));
	if (!hoveringFlag)
		return;
	const std::u16string text = BuildInfoString(aRequest, false);
	// Reveals the text over time: 0.25 seconds into the hover 25 characters show, and on the first
	// hovered frame none. The clamp to 0 comes before the conversion because a negative float does
	// not convert to an unsigned size.
	const std::size_t shown = std::min(text.size(), std::size_t(std::max(0.0f, (now - aMarker.myHoverStart) * locTypedCharactersPerSecond)));
	if (shown > 0 && rect[2] > 0.0f && rect[3] > 0.0f)
	{
		const std::u16string typed = text.substr(0, shown);
		// The text starts at the icon's left edge directly below it and is one icon height tall.
		// The box is at least as wide as the icon and widens as more characters are typed.
		const f32 textRect[4] = { rect[0], rect[1] + rect[3], std::max(rect[2], locHoverTextScale * f32(typed.size())), rect[3] };
		aDrawer->PrintText(0, textRect, typed.c_str(), textRect, myRequestTextColor, 1.0f, false, false);
	}
	// A replay still shows the hover text, but cannot accept a request and leaves the world's
	// mouse input alone.
	if (myLinks.myReplaying && myLinks.myReplaying())
		return;
	// Called on each hovered frame, pressed or not, and also for requests the local player cannot
	// accept.
	if (myLinks.myCancelWorldMouseInput)
		myLinks.myCancelWorldMouseInput();
	const u8 local = myLinks.myLocalSlot ? myLinks.myLocalSlot() : u8(OBSERVER_SLOT);
	// The accepted flag is set by RequestAccepted when the accept is reported back, not by the
	// click here.
	if (!pressedFlag || aRequest.mySender == local || aRequest.myAcceptedByMeFlag)
		return;
	if (myLinks.myAcceptRequest)
		(void)myLinks.myAcceptRequest(aRequest.myId);
	if (aRequest.myType == TYPE_TACTICAL_AID)
	{
		if (myLinks.myOpenTacticalAids)
			myLinks.myOpenTacticalAids();
		// A support id of 0 names no particular aid, so only the aid screen is opened.
		if (aRequest.mySupportId != 0 && myLinks.myStartUsingTacticalAid)
			myLinks.myStartUsingTacticalAid(aRequest.mySupportId);
	}
}

// ---------------------------------------------------------------------------
// Texts and positions

bool TVNP_Request::GetRequestPosition(const Request& aRequest, QC_Vector3f& aPosition) const
{
	// A placed request always has a position. One on a unit has it only while the unit is visible,
	// and callers must not use aPosition after a false result.
	if (aRequest.myTargetUnit < 0)
	{
		aPosition = QC_Vector3f(aRequest.myX, PrivGroundHeight(aRequest.myX, aRequest.myZ), aRequest.myZ);
		return true;
	}
	if (aRequest.myTargetUnit >= s32(NUM_UNIT_SLOTS) || !myLinks.myVisibleUnitPosition)
		return false;
	// The strategic map's own icon spot is the strategic map's; the unit's
	// position stands for it.
	return myLinks.myVisibleUnitPosition(aRequest.myTargetUnit, aPosition);
}

// Builds the short hover text or the longer event text. The result is empty for a type or sender
// out of range, and for a persisting request whose unit is not visible.
std::u16string TVNP_Request::BuildInfoString(const Request& aRequest, bool anEventFormFlag) const
{
	if (aRequest.myType >= NUM_TYPES || (aRequest.mySender >= NUM_PLAYER_SLOTS && aRequest.mySender != OBSERVER_SLOT))
		return std::u16string();
	const TypeRecord& type = myTypes[aRequest.myType];
	const PlayerText sender = PrivPlayer(aRequest.mySender);
	const bool unitFlag = aRequest.myTargetUnit >= 0;
	const std::u16string& format = !anEventFormFlag ? type.myInfoString : (unitFlag ? type.myInfoStringAtUnit : type.myInfoStringAtGrid);
	// The order of these values is what the format strings rely on: sender name, role, then aid
	// name or free text if there is one, allied or enemy for units, and the grid last. An aid
	// request on a unit has the grid as its fifth value; a ground request without text has it as
	// its third.
	std::vector<PLP_TextArg> values;
	values.reserve(6);
	values.emplace_back(sender.myName);
	values.emplace_back(sender.myRole);
	// Types that do not persist have no place, so they finish with name and role before a position
	// is asked for.
	if (!TVNO_Request::IsPersisting(s32(aRequest.myType)))
		return PLP_FormatText(format, values);
	QC_Vector3f position;
	if (!GetRequestPosition(aRequest, position))
		return std::u16string();
	if (aRequest.myType == TYPE_TACTICAL_AID && aRequest.mySupportId != 0)
	{
		std::u16string name;
		if (myLinks.myTacticalAidName)
			name = myLinks.myTacticalAidName(aRequest.mySupportId);
		// The name is added even when it is empty, so the values after it keep their places.
		values.emplace_back(std::move(name));
	}
	else if (!aRequest.myText.empty())
		values.emplace_back(aRequest.myText);
	if (unitFlag)
	{
		const u8 local = myLinks.myLocalSlot ? myLinks.myLocalSlot() : u8(OBSERVER_SLOT);
		const PlayerText me = PrivPlayer(local);
		const s32 unitTeam = myLinks.myUnitTeam ? myLinks.myUnitTeam(aRequest.myTargetUnit) : 0;
		// A local player who is not present, such as when no slot is known, gets the enemy wording
		// whatever the unit's team.
		if (me.myPresentFlag && unitTeam == me.myTeam)
			values.emplace_back(myAlliedUnitText);
		else
			values.emplace_back(myEnemyUnitText);
	}
	std::u16string grid;
	if (myLinks.myGridText)
		grid = myLinks.myGridText(position);
	values.emplace_back(std::move(grid));
	return PLP_FormatText(format, values);
}

std::u16string TVNP_Request::BuildRequestAcceptedText(const Request& aRequest, u8 anAcceptingPlayer) const
{
	if (!TVNO_Request::IsPersisting(s32(aRequest.myType)))
	{
		QC_ERROR("Player %u accepted non-persisting request", u32(anAcceptingPlayer));
		return std::u16string();
	}
	const PlayerText accepting = PrivPlayer(anAcceptingPlayer);
	const PlayerText sender = PrivPlayer(aRequest.mySender);
	QC_Vector3f position;
	if (!accepting.myPresentFlag || !sender.myPresentFlag || !GetRequestPosition(aRequest, position))
		return std::u16string();
	// The accepted format takes its values in this fixed order: accepting player's name and role,
	// sender's name, request type, grid.
	return PLP_FormatText(myAcceptedFormat, { PLP_TextArg(accepting.myName), PLP_TextArg(accepting.myRole), PLP_TextArg(sender.myName),
												PLP_TextArg(myTypes[aRequest.myType].myName),
												PLP_TextArg(myLinks.myGridText ? myLinks.myGridText(position) : std::u16string()) });
}

// ---------------------------------------------------------------------------
// The menu and the selected type

void TVNP_Request::SetMenuVisible(bool aVisibleFlag)
{
	if (aVisibleFlag == myMenuShownFlag)
		return;
	// The flag changes before the links are called, so a call back into this method with the same
	// value returns at once.
	myMenuShownFlag = aVisibleFlag;
	if (aVisibleFlag)
	{
		if (myLinks.mySetRequestGui)
			(void)myLinks.mySetRequestGui(true);
		return;
	}
	// Closing the menu also ends a placement in progress, which lets the marker icons react to the
	// pointer again.
	mySelectedType = NO_TYPE;
	mySelectedTacticalAid = 0;
	if (myLinks.myClosePositionText)
		myLinks.myClosePositionText();
	if (myLinks.mySetRequestGui)
		(void)myLinks.mySetRequestGui(false);
}

void TVNP_Request::SelectType(u32 aType)
{
	// Any number outside the type table clears the selection. A chosen tactical aid survives only
	// if the new type is the tactical aid type.
	mySelectedType = aType < NUM_TYPES ? aType : u32(NO_TYPE);
	if (mySelectedType != TYPE_TACTICAL_AID)
		mySelectedTacticalAid = 0;
	if (myLinks.myClosePositionText)
		myLinks.myClosePositionText();
}

bool TVNP_Request::IsPlacingRequest() const
{
	// The range test comes first, so IsPersisting is asked only about types in the table.
	return mySelectedType < NUM_TYPES && TVNO_Request::IsPersisting(s32(mySelectedType));
}

void TVNP_Request::ChooseType(u32 aType)
{
	if (aType >= NUM_TYPES)
		return;
	// A persisting type needs a target, so it is only selected here and the menu stays open. Other
	// types are sent at once, with unit -1 and a zero position, and the menu closes.
	if (TVNO_Request::IsPersisting(s32(aType)))
	{
		SelectType(aType);
		return;
	}
	if (myLinks.mySendRequest)
		(void)myLinks.mySendRequest(s32(aType), -1, 0.0f, 0.0f, 0, nullptr);
	SetMenuVisible(false);
}

// Tells which of nine categories the local player already has a stored request in; requests by
// other players do not count. Type 9 marks categories 0 and 1, type 11 marks 7 and 8, and
// categories 3 and 5 are never marked.
std::array<bool, 9> TVNP_Request::GetOpenRequestCategories() const
{
	// Per request type from 7: the first and second category it marks (-1:
	// none).
	static constexpr s32 locMarks[5][2] = { { 2, -1 }, { 6, -1 }, { 0, 1 }, { 4, -1 }, { 7, 8 } };
	std::array<bool, 9> categories = {};
	const u8 local = myLinks.myLocalSlot ? myLinks.myLocalSlot() : u8(OBSERVER_SLOT);
	for (const std::unique_ptr<Request>& request : myRequests)
	{
		// The type limits keep the index into locMarks between 0 and 4, so they must change
		// together with the table.
		if (request->mySender != local || request->myType < 7 || request->myType > 11)
			continue;
		for (s32 category : locMarks[request->myType - 7])
			if (category >= 0)
				categories[size_t(category)] = true;
	}
	return categories;
}

// A linear search that returns null for an unknown or expired id. The pointer must not be kept
// across RemoveExpiredRequests.
const TVNP_Request::Request* TVNP_Request::FindRequest(u32 anId) const
{
	for (const std::unique_ptr<Request>& request : myRequests)
		if (request->myId == anId)
			return request.get();
	return nullptr;
}

TVNP_Request::Request* TVNP_Request::FindRequest(u32 anId)
{
	// Shares the const search. Casting const away is valid because this overload is called only on
	// a model that is not const.
	return const_cast<Request*>(static_cast<const TVNP_Request*>(this)->FindRequest(anId));
}
