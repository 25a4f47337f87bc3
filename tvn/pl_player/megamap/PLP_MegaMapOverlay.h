// PLP_DrawMegaMap: the strategic map's 2D overlay over the world's overview
// picture, in layers: the lettered and numbered grid with its labels and the
// blinking cells of the team requests, the command point names, the drop
// zones of the player's team with their texts, a row of full unit icons
// for every squad (one per unit category, with its health bar and count)
// with its destination arrow and owner name, and the team requests with
// their texts. Each element is placed by projecting a world
// point to the screen, so the overlay follows whatever overview camera the
// world shows. Hovered texts are typed out letter by letter (the state's
// typewriter); a right click on another player's drop zone opens the colour
// picker for him, a left click on another player's request accepts it.
// The producer's corner map (the state's mini flag) shows the grid's
// shadows, the outline of the main camera's view and the command point
// names only.
// Drawn through the GUI drawer's queue once per frame after the world, only
// while the state is shown. PLP_MegaMapUpdate builds the state's icon
// groups (the squad icons' rectangles) before the draw.
//
// What the layers show comes from the links, read fresh each frame; images
// are GUI textures, or the skin's prefabs of that name (which cannot turn:
// an arrow needs textures).
//
#pragma once

#include "QC_Types.h"

#include <functional>
#include <string>
#include <vector>

class PL3D_World;
class PLP_MegaMapState;
class QG_GuiDrawer;

struct PLP_MegaMapOverlayLinks
{
	QG_GuiDrawer* myDrawer = nullptr;
	const PL3D_World* myWorld = nullptr;
	// The UI handler's current font.
	s32 myFont = 0;
	// The render target's size in pixels (the shadows' one-pixel shift).
	f32 myScreenSize[2] = {1280.0f, 720.0f};
	// A command point to name: its UI name, its position and colour.
	struct PointName
	{
		std::u16string myName;
		f32 myPosition[3] = {0.0f, 0.0f, 0.0f};
		u32 myColor = 0xFFFFFFFFu;
	};
	// The command points to name this frame (empty link: none).
	std::function<void(std::vector<PointName>& aNamesOut)> myPointNames;

	// The cursor in screen fractions and its buttons going down this frame.
	f32 myCursor[2] = {-1.0f, -1.0f};
	bool myLeftPressedFlag = false;
	bool myRightPressedFlag = false;

	// A drop zone of a player of the local team: its slot, the role's icon,
	// the player's colour and the text (name, role, the drop countdown and
	// the units waiting, one line each).
	struct DropZone
	{
		s32 mySlot = 0;
		bool myLocalFlag = false;
		f32 myPosition[3] = {0.0f, 0.0f, 0.0f};
		std::string myIcon;
		u32 myColor = 0xFFFFFFFFu;
		std::u16string myText;
	};
	std::function<void(std::vector<DropZone>& aZonesOut)> myDropZones;
	// The drop-zone choice's order modes show every zone whatever the
	// filters say.
	bool myAllDropZonesFlag = false;
	// The colour picker opens for another player's slot.
	std::function<void(s32 aSlot)> myOpenColorPicker;

	// One category of a squad: the units' count, health share, icon value,
	// marks and the owner kind's normal and highlighted colour; the combined
	// type whose picture its icon shows.
	struct SquadIcon
	{
		s32 myCategory = 0;
		s32 myCombinedType = 0;
		s32 myCount = 0;
		f32 myHealth = 1.0f;
		s32 myIconValue = 0;
		bool mySelectedFlag = false;
		// In the highlighted-unit list, or the local player has an open
		// request for the units' combined type.
		bool myHighlightFlag = false;
		bool myTalkingFlag = false;
		u32 myColor = 0xFFFFFFFFu;
		u32 myHighlightColor = 0xFFFFFFFFu;
		s32 myUnits[64] = {};
		s32 myUnitCount = 0;
	};
	// A squad (a unit cluster) of a player slot (16: the observer's).
	struct Squad
	{
		s32 mySlot = 0;
		bool myOwnFlag = false;
		bool myAlliedFlag = false;
		// The viewer may follow it (its destination arrow may show).
		bool myFollowFlag = false;
		bool myMovingFlag = false;
		f32 myPosition[3] = {0.0f, 0.0f, 0.0f};
		f32 myDestination[3] = {0.0f, 0.0f, 0.0f};
		// The first unit's visibility (0 to 1) scales the alpha.
		f32 myAlpha = 1.0f;
		std::u16string myOwnerName;
		std::vector<SquadIcon> myIcons;
	};
	std::function<void(std::vector<Squad>& aSquadsOut)> mySquads;
	// The HUD's full unit icons: one category's icon drawn centred on a
	// screen point in a colour and alpha (0 to 1), its count in the map's
	// font, and their size over the screen now. Without them a category
	// shows its picture from the map's settings and its count.
	std::function<void(const SquadIcon& anIcon, u32 aColor, f32 anAlpha, const f32 (&aPoint)[2], s32 aFont)> myDrawUnitIcon;
	std::function<void(f32 (&aSizeOut)[2])> myUnitIconSize;

	// A team request placed at a map position: its type's prefab, colour
	// and scale, its text, its blink count and whether a click accepts it
	// (another player's, not accepted yet).
	struct Request
	{
		u32 myId = 0;
		f32 myPosition[3] = {0.0f, 0.0f, 0.0f};
		std::string myPrefab;
		u32 myColor = 0xFFFFFFFFu;
		f32 myScale = 1.0f;
		std::u16string myText;
		s32 myBlinks = 0;
		bool myAcceptableFlag = false;
	};
	std::function<void(std::vector<Request>& aRequestsOut)> myRequests;
	// No selection, input state or key blocks hovering requests.
	bool myRequestHoverAllowedFlag = true;
	std::function<void()> myLowerRequestBlinks;
	std::function<void(u32 anId)> myAcceptRequest;
	// The cursor takes its default shape (a request is hovered).
	std::function<void()> myResetCursor;

	// The producer's corner map outlines the main camera's view on the
	// ground: its ground point (x, z), heading and tilt (radians) and field
	// of view (degrees). No outline while the flag is off.
	bool myCameraOutlineFlag = false;
	f32 myCameraGround[2] = {0.0f, 0.0f};
	f32 myCameraHeading = 0.0f;
	f32 myCameraTilt = 0.0f;
	f32 myCameraFov = 90.0f;
};

// The overlay's colours and line width.
struct PLP_MegaMapOverlayStyle
{
	static constexpr u32 GRID_LINE = 0x70A0A0A0u;
	static constexpr u32 LINE_SHADOW = 0xBF202020u;
	static constexpr u32 GRID_LABEL = 0xA0A0A0A0u;
	static constexpr u32 REQUEST_CELL = 0xA0FF0000u;
	static constexpr u32 CAMERA_OUTLINE = 0xAA000000u;
	static constexpr f32 LABEL_MARGIN = 0.0075f;
	// A destination arrow shows for a squad this far away or more (squared).
	static constexpr f32 ARROW_MIN_DISTANCE_SQUARED = 40000.0f;
	static constexpr f32 LINE_WIDTH = 1.5f;
	// Points of the overlay that are not object positions lie at this height.
	static constexpr f32 HEIGHT = 20.0f;
};

// Draws the overlay; nothing when the state is not shown.
void PLP_DrawMegaMap(PLP_MegaMapState& aState, const PLP_MegaMapOverlayLinks& aLinks);
// The frame's icon groups: the squads' category icons where the overlay
// draws them (emptied while the map is not shown).
void PLP_MegaMapUpdate(PLP_MegaMapState& aState, const PLP_MegaMapOverlayLinks& aLinks);
// A world line with its shadow shifted by a pixel right and down: -1 (and
// nothing drawn) when an end does not project, else 0.
s32 PLP_MegaMapDrawWorldLine(const PLP_MegaMapOverlayLinks& aLinks, const f32 (&aFrom)[3], const f32 (&aTo)[3], u32 aColor);
// A text centred on a projected world point, in aColor.
void PLP_MegaMapDrawWorldLabel(const PLP_MegaMapOverlayLinks& aLinks, const std::u16string& aText, const f32 (&aPoint)[3], u32 aColor);
