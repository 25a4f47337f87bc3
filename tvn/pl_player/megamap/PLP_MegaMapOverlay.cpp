/*
 * Places the map's elements by projecting world points to the screen, and turns hovers and clicks
 * on them into calls through the links. PLP_MegaMapUpdate stores the squad icons' rectangles in
 * the state; PLP_DrawMegaMap then draws layer by layer, later layers over earlier ones. Lists of
 * zones, squads and requests are fetched through the links on each pass, while filters, icon
 * scales, typed text and the blink clock belong to the state. Drop zones have to be drawn before
 * squads, since a hovered zone highlights the squads of its slot. Rectangles and projected points
 * are fractions of the screen, so pixel sizes are divided by the screen size first.
 */
#include "PLP_MegaMapOverlay.h"

#include "PL3D_World.h"
#include "PLP_MegaMapState.h"
#include "QG_GuiDrawer.h"

#include <cmath>

namespace
{
	// An image of the overlay: a GUI texture, else the skin's prefab of the
	// name; its size in pixels.
	struct Image
	{
		// A texture index of 0 or more makes locDrawImage draw the texture, so a prefab image has
		// to leave this at -1.
		s32 myTexture = -1;
		s32 myPrefab = -1;
		f32 mySize[2] = {0.0f, 0.0f};
	};

	// Resolves a name to an image with a size in pixels. It returns false for an empty name, an
	// image that does not load or a size that is not positive; anImageOut may then be half filled,
	// so callers skip the element.
	bool locFindImage(QG_GuiDrawer& aDrawer, const std::string& aName, Image& anImageOut)
	{
		anImageOut = Image();
		if (aName.empty())
			return false;
		// Texture files have an extension; other names are the skin's prefabs.
		if (aName.find('.') != std::string::npos)
		{
			anImageOut.myTexture = aDrawer.LoadTexture(aName.c_str());
			if (anImageOut.myTexture < 0 || !aDrawer.GetTextureSize(anImageOut.myTexture, anImageOut.mySize))
				return false;
			// The drawer gives the size over the screen: in pixels here.
			anImageOut.mySize[0] *= f32(aDrawer.GetScreenWidth());
			// Prefab sizes are in pixels already, so from here on callers can divide either kind
			// of image by the screen size in the same way.
			anImageOut.mySize[1] *= f32(aDrawer.GetScreenHeight());
			return anImageOut.mySize[0] > 0.0f && anImageOut.mySize[1] > 0.0f;
		}
		anImageOut.myPrefab = aDrawer.GetPrefabIndex(aName.c_str());
		const QG_Prefab* prefab = aDrawer.GetPrefab(anImageOut.myPrefab);
		if (!prefab)
			return false;
		anImageOut.mySize[0] = prefab->myPixelWidth;
		anImageOut.mySize[1] = prefab->myPixelHeight;
		return anImageOut.mySize[0] > 0.0f && anImageOut.mySize[1] > 0.0f;
	}

	// An image centred on (x, y), w by h screen fractions, turned by
	// aRotation (textures only).
	void locDrawImage(QG_GuiDrawer& aDrawer, const Image& anImage, f32 anX, f32 aY, f32 aWidth, f32 aHeight, u32 aColor,
		f32 aRotation)
	{
		const f32 rect[4] = {anX - aWidth * 0.5f, aY - aHeight * 0.5f, anX + aWidth * 0.5f, aY + aHeight * 0.5f};
		if (anImage.myTexture >= 0)
			aDrawer.DrawTexture(rect, anImage.myTexture, aColor, aRotation);
		else
			aDrawer.DrawPrefab(rect, anImage.myPrefab, aColor);
	}

	// The screen's size along an axis (0 is the width, 1 the height). A size of zero or less
	// becomes 1, so that callers can divide by it.
	f32 locScreen(const PLP_MegaMapOverlayLinks& aLinks, s32 anAxis)
	{
		return aLinks.myScreenSize[anAxis] > 0.0f ? aLinks.myScreenSize[anAxis] : 1.0f;
	}

	// The edges count as inside. The links' default cursor of (-1, -1) lies off the screen and so
	// hits no rectangle that is wholly on it.
	bool locInside(const PLP_MegaMapOverlayLinks& aLinks, const f32 (&aRect)[4])
	{
		return aLinks.myCursor[0] >= aRect[0] && aLinks.myCursor[0] <= aRect[2] && aLinks.myCursor[1] >= aRect[1] &&
			aLinks.myCursor[1] <= aRect[3];
	}

	// A text in a box laid out under a rectangle (centred on it, the margin
	// between), one line per line break.
	void locPrintBox(const PLP_MegaMapOverlayLinks& aLinks, const std::u16string& aText, const f32 (&aRect)[4], u32 aColor)
	{
		if (aText.empty())
			return;
		const f32 lineHeight = aLinks.myDrawer->GetFontLineHeight(aLinks.myFont);
		const f32 centre = (aRect[0] + aRect[2]) * 0.5f;
		f32 top = aRect[3] + PLP_MegaMapOverlayStyle::LABEL_MARGIN;
		size_t start = 0;
		// The comparison includes the text's size, so a text ending in a line break has a last
		// empty line. For "a\nb" the lines start at 0 and 2; the next start is 4, past the size of
		// 3, and the loop ends.
		while (start <= aText.size())
		{
			size_t end = aText.find(u'\n', start);
			if (end == std::u16string::npos)
				end = aText.size();
			const std::u16string line = aText.substr(start, end - start);
			if (!line.empty())
			{
				// Each line is measured by itself, so lines of different lengths are all centred
				// on the same x.
				const f32 width = aLinks.myDrawer->GetTextWidth(aLinks.myFont, line.c_str(), s32(line.size()));
				const f32 rect[4] = {centre - width * 0.5f, top, centre + width * 0.5f, top + lineHeight};
				aLinks.myDrawer->PrintText(aLinks.myFont, rect, line.c_str(), rect, aColor, 1.0f, false, false);
			}
			// An empty line prints nothing but still moves down, which keeps blank lines as gaps.
			top += lineHeight;
			start = end + 1;
		}
	}
	// Any result but SCREEN_NEAR counts as projected, and the depth is dropped. Callers must not
	// use aScreenOut when this returns false, which it also does without a world.
	bool locProject(const PLP_MegaMapOverlayLinks& aLinks, const f32 (&aPoint)[3], f32 (&aScreenOut)[2])
	{
		f32 depth = 0.0f;
		return aLinks.myWorld && aLinks.myWorld->ProjectToScreen(aPoint, aScreenOut, depth) != PL3D_World::SCREEN_NEAR;
	}

	// Widens each byte to one UTF-16 unit; a null pointer gives an empty text. The cast to u8
	// comes first so that a byte such as 0xE9 becomes 0x00E9 and is not sign-extended to 0xFFE9.
	std::u16string locText(const char* aText)
	{
		std::u16string text;
		for (; aText && *aText; ++aText)
			text.push_back(char16_t(u8(*aText)));
		return text;
	}

	// Draws the lines and labels, then the red frames of the requests' cells. With the grid filter
	// off it returns before the blink step too, so this layer does not advance the blink clock
	// then.
	void locDrawGrid(PLP_MegaMapState& aState, const PLP_MegaMapOverlayLinks& aLinks)
	{
		if (!aState.IsFilterOn(PLP_MegaMapState::FILTER_SHOW_GRID))
			return;
		// During the producer's corner map only the shadows show.
		const u32 lineColor = aState.IsMini() ? 0u : PLP_MegaMapOverlayStyle::GRID_LINE;
		// GetGridSize gives at least 1, so the division for the cell's size has no zero divisor.
		const s32 n = aState.GetGridSize();
		const f32 side = PLP_MegaMapState::GRID_SIDE;
		const f32 cell = side / f32(n);
		const f32 y = PLP_MegaMapOverlayStyle::HEIGHT;
		// The labels stand 30 world units inside the far edge: the column numbers near the largest
		// z, the row letters near the largest x.
		const f32 labelEdge = side - 30.0f;
		char label[8];
		// Columns numbered n down to 1 from x = 0.
		for (s32 i = 0; i <= n; ++i)
		{
			const f32 x = f32(i) * cell;
			(void)PLP_MegaMapDrawWorldLine(aLinks, {x, y, 0.0f}, {x, y, side}, lineColor);
			// There are n + 1 lines around n cells, so the last line has no label. With n = 4 the
			// labels run 4, 3, 2, 1 as x grows, the same numbers PLP_MegaMapGridReference writes.
			if (i < n)
			{
				std::snprintf(label, sizeof(label), "%u", unsigned(n - i));
				PLP_MegaMapDrawWorldLabel(aLinks, locText(label), {x + cell * 0.5f, y, labelEdge}, PLP_MegaMapOverlayStyle::GRID_LABEL);
			}
		}
		// Rows lettered from z = 0 with the n-th letter down to "A".
		for (s32 i = 0; i <= n; ++i)
		{
			const f32 z = f32(i) * cell;
			(void)PLP_MegaMapDrawWorldLine(aLinks, {0.0f, y, z}, {side, y, z}, lineColor);
			if (i < n)
			{
				// With n = 4 this gives D for i = 0 and A for i = 3. PLP_MegaMapGridReference uses
				// the same formula for its letter, so the two have to change together.
				std::snprintf(label, sizeof(label), "%c", char('A' + n - i - 1));
				PLP_MegaMapDrawWorldLabel(aLinks, locText(label), {labelEdge, y, z + cell * 0.5f}, PLP_MegaMapOverlayStyle::GRID_LABEL);
			}
		}
		// The cells of blinking requests, one second a blink.
		if (!aState.IsFilterOn(PLP_MegaMapState::FILTER_SHOW_REQUESTS))
			return;
		std::vector<PLP_MegaMapOverlayLinks::Request> requests;
		if (aLinks.myRequests)
			aLinks.myRequests(requests);
		// Stepped with an empty list as well, because that is what resets the clock for the next
		// request.
		const PLP_MegaMapState::BlinkStep step = aState.StepBlink(!requests.empty());
		// This step comes once a blink, as its shown half ends. The counts go down in that frame
		// and no cell is framed.
		if (step == PLP_MegaMapState::BLINK_LOWER)
		{
			if (aLinks.myLowerRequestBlinks)
				aLinks.myLowerRequestBlinks();
			return;
		}
		if (step != PLP_MegaMapState::BLINK_SHOW)
			return;
		for (const PLP_MegaMapOverlayLinks::Request& request : requests)
		{
			// A request without blinks left gets no frame, though it still keeps the clock running
			// by being in the list.
			if (request.myBlinks <= 0)
				continue;
			// The cell comes from the x and z of the position; a request off the map is framed in
			// the nearest edge cell.
			const PLP_MegaMapGridCell at = PLP_MegaMapGridCellOf(n, request.myPosition[0], request.myPosition[2]);
			const f32 x0 = f32(at.myColumn) * cell;
			const f32 z0 = f32(at.myRow) * cell;
			const f32 x1 = x0 + cell;
			const f32 z1 = z0 + cell;
			const u32 red = PLP_MegaMapOverlayStyle::REQUEST_CELL;
			(void)PLP_MegaMapDrawWorldLine(aLinks, {x0, y, z0}, {x1, y, z0}, red);
			(void)PLP_MegaMapDrawWorldLine(aLinks, {x1, y, z0}, {x1, y, z1}, red);
			(void)PLP_MegaMapDrawWorldLine(aLinks, {x1, y, z1}, {x0, y, z1}, red);
			(void)PLP_MegaMapDrawWorldLine(aLinks, {x0, y, z1}, {x0, y, z0}, red);
		}
	}

	// The main camera's view on the producer's corner map: a trapezoid on
	// the ground from 50 k to each side at the camera's ground point to
	// 250 k to each side 250 cos(tilt) ahead (k = field of view / 90), drawn
	// without shadows when all four corners project.
	void locDrawCameraOutline(const PLP_MegaMapOverlayLinks& aLinks)
	{
		if (!aLinks.myCameraOutlineFlag || !aLinks.myDrawer)
			return;
		const f32 k = aLinks.myCameraFov / 90.0f;
		// Both vectors are (x, z) pairs. A heading of 0 looks along +z, giving forward (0, 1) and
		// right (1, 0).
		const f32 forward[2] = {std::sin(aLinks.myCameraHeading), std::cos(aLinks.myCameraHeading)};
		const f32 right[2] = {std::cos(aLinks.myCameraHeading), -std::sin(aLinks.myCameraHeading)};
		const f32 ahead = 250.0f * std::cos(aLinks.myCameraTilt);
		// The corners go round the shape: near left, near right, far right, far left. Joining each
		// to the next therefore gives an outline that does not cross itself. A field of view of 45
		// degrees has k = 0.5, so the near corners lie 25 to each side and the far ones 125.
		const f32 sides[4] = {-50.0f * k, 50.0f * k, 250.0f * k, -250.0f * k};
		const f32 reach[4] = {0.0f, 0.0f, ahead, ahead};
		// All corners are projected before the first line is queued, so a corner that fails leaves
		// no partial outline.
		f32 screen[4][2];
		for (s32 i = 0; i < 4; ++i)
		{
			const f32 point[3] = {aLinks.myCameraGround[0] + reach[i] * forward[0] + sides[i] * right[0],
				PLP_MegaMapOverlayStyle::HEIGHT, aLinks.myCameraGround[1] + reach[i] * forward[1] + sides[i] * right[1]};
			if (!locProject(aLinks, point, screen[i]))
				return;
		}
		for (s32 i = 0; i < 4; ++i)
		{
			// The modulo joins the last corner back to the first.
			const f32 line[4] = {screen[i][0], screen[i][1], screen[(i + 1) % 4][0], screen[(i + 1) % 4][1]};
			aLinks.myDrawer->DrawLine(line, PLP_MegaMapOverlayStyle::CAMERA_OUTLINE, PLP_MegaMapOverlayStyle::LINE_WIDTH);
		}
	}

	// The drop zones; aHoveredOut marks the slots whose zone is hovered.
	void locDrawDropZones(PLP_MegaMapState& aState, const PLP_MegaMapOverlayLinks& aLinks, bool (&aHoveredOut)[16])
	{
		if (!aLinks.myDropZones)
			return;
		std::vector<PLP_MegaMapOverlayLinks::DropZone> zones;
		aLinks.myDropZones(zones);
		QG_GuiDrawer& drawer = *aLinks.myDrawer;
		for (const PLP_MegaMapOverlayLinks::DropZone& zone : zones)
		{
			// The slot indexes aHoveredOut, which has 16 entries.
			if (zone.mySlot < 0 || zone.mySlot >= 16)
				continue;
			// The local player's zone and those of his team mates have separate filters;
			// myAllDropZonesFlag overrides both.
			const s32 filter = zone.myLocalFlag ? PLP_MegaMapState::FILTER_SHOW_DZ : PLP_MegaMapState::FILTER_SHOW_ALLY_DZ;
			if (!aLinks.myAllDropZonesFlag && !aState.IsFilterOn(filter))
				continue;
			f32 screen[2] = {0.0f, 0.0f};
			Image icon;
			if (!locProject(aLinks, zone.myPosition, screen) || !locFindImage(drawer, zone.myIcon, icon))
				continue;
			// Pixels become screen fractions before the scale: an icon 64 pixels wide on a screen
			// of 1280 at scale 1 is 0.05 wide.
			const f32 w = icon.mySize[0] / locScreen(aLinks, 0) * aState.GetDropZoneIconScale();
			const f32 h = icon.mySize[1] / locScreen(aLinks, 1) * aState.GetDropZoneIconScale();
			locDrawImage(drawer, icon, screen[0], screen[1], w, h, zone.myColor, 0.0f);
			const f32 rect[4] = {screen[0] - w * 0.5f, screen[1] - h * 0.5f, screen[0] + w * 0.5f, screen[1] + h * 0.5f};
			const bool hoveredFlag = locInside(aLinks, rect);
			const bool infoFlag = aState.IsFilterOn(PLP_MegaMapState::FILTER_SHOW_DZ_INFO);
			// With the info filter on, every zone drawn shows its whole text at once. Otherwise
			// only a hovered zone has a text, and it goes through TypeText.
			if (infoFlag || hoveredFlag)
				locPrintBox(aLinks, infoFlag ? zone.myText : aState.TypeText(zone.myText), rect, aState.GetDropZoneTextColor());
			if (!hoveredFlag)
				continue;
			// Reached only for a zone that was drawn, so a zone hidden by its filter cannot
			// highlight squads.
			aHoveredOut[zone.mySlot] = true;
			if (!zone.myLocalFlag && aLinks.myRightPressedFlag && aLinks.myOpenColorPicker)
				aLinks.myOpenColorPicker(zone.mySlot);
		}
	}

	// The icon of a squad's category k of n, centred beside the others on the
	// squad's projected point: a full unit icon's size, or without them its
	// category picture's (anImageOut); false when that does not load.
	bool locSquadIcon(const PLP_MegaMapState& aState, const PLP_MegaMapOverlayLinks& aLinks, const f32 (&aScreen)[2],
		s32 aCategory, s32 anIndex, s32 aCount, Image& anImageOut, f32 (&aRectOut)[4])
	{
		f32 w = 0.0f;
		f32 h = 0.0f;
		anImageOut = Image();
		// With both links set the size is already in screen fractions and anImageOut stays empty.
		// Otherwise the category's picture gives the size, scaled by the unit icon scale.
		if (aLinks.myDrawUnitIcon && aLinks.myUnitIconSize)
		{
			f32 size[2] = {0.0f, 0.0f};
			aLinks.myUnitIconSize(size);
			w = size[0];
			h = size[1];
			if (w <= 0.0f || h <= 0.0f)
				return false;
		}
		else
		{
			if (!locFindImage(*aLinks.myDrawer, aState.GetCategoryIcon(aCategory), anImageOut))
				return false;
			w = anImageOut.mySize[0] / locScreen(aLinks, 0) * aState.GetUnitIconScale();
			h = anImageOut.mySize[1] / locScreen(aLinks, 1) * aState.GetUnitIconScale();
		}
		// Centres a row of aCount icons on the squad's point. For three icons 0.04 wide at x = 0.5
		// the centres are 0.46, 0.50 and 0.54.
		const f32 x = aScreen[0] + (f32(anIndex) + 0.5f) * w - f32(aCount) * w * 0.5f;
		aRectOut[0] = x - w * 0.5f;
		aRectOut[1] = aScreen[1] - h * 0.5f;
		aRectOut[2] = x + w * 0.5f;
		aRectOut[3] = aScreen[1] + h * 0.5f;
		return true;
	}

	// Draws the arrow from the squad's point towards its destination as a stretched body and a
	// head, both turned to the same angle. Nothing is drawn when the destination is near or does
	// not project, when either image is missing, or when the arrow would be no longer than its
	// head.
	void locDrawArrow(const PLP_MegaMapState& aState, const PLP_MegaMapOverlayLinks& aLinks,
		const PLP_MegaMapOverlayLinks::Squad& aSquad, const f32 (&aScreen)[2], u32 aColor)
	{
		const f32 dx = aSquad.myDestination[0] - aSquad.myPosition[0];
		const f32 dz = aSquad.myDestination[2] - aSquad.myPosition[2];
		f32 target[2] = {0.0f, 0.0f};
		// Squares are compared, so the limit is 200 world units on the ground; height does not
		// count. With dx = 120 and dz = 160 the sum is exactly 40000 and the arrow shows.
		if (dx * dx + dz * dz < PLP_MegaMapOverlayStyle::ARROW_MIN_DISTANCE_SQUARED ||
			!locProject(aLinks, aSquad.myDestination, target))
			return;
		Image body;
		Image head;
		QG_GuiDrawer& drawer = *aLinks.myDrawer;
		if (!locFindImage(drawer, aState.GetArrowImage(), body) || !locFindImage(drawer, aState.GetArrowHeadImage(), head))
			return;
		const f32 width = locScreen(aLinks, 0);
		const f32 height = locScreen(aLinks, 1);
		const f32 scale = aState.GetArrowIconScale();
		const f32 headW = head.mySize[0] / width * scale;
		const f32 headH = head.mySize[1] / height * scale;
		const f32 bodyH = body.mySize[1] / height * scale;
		// The screen vector in widths; the drawer turns clockwise on the
		// screen, so the angle goes from the vector as it lies there.
		const f32 sx = target[0] - aScreen[0];
		// Fractions of the height are converted to fractions of the width, as otherwise the angle
		// and length would be distorted on a screen that is not square. At 1280 by 720, 0.1 down
		// becomes 0.05625.
		const f32 sy = (target[1] - aScreen[1]) * height / width;
		const f32 length = std::sqrt(sx * sx + sy * sy);
		// Leaves at least some body, and with a scale of zero or more also keeps a zero length
		// from the divisions below.
		if (length <= headW)
			return;
		const f32 angle = std::atan2(sy, sx);
		// The arrow is opaque, however faint the squad's own colour is.
		const u32 color = aColor | 0xFF000000u;
		// For a length of 0.20 and a head of 0.02 the body is 0.18 long and centred at share 0.45,
		// the head at share 0.95. The body then covers 0 to 0.18 and the head 0.18 to 0.20.
		const f32 bodyLength = length - headW;
		// The body ends where the head begins.
		const f32 share = bodyLength * 0.5f / length;
		const f32 midX = aScreen[0] + (target[0] - aScreen[0]) * share;
		const f32 midY = aScreen[1] + (target[1] - aScreen[1]) * share;
		locDrawImage(drawer, body, midX, midY, bodyLength, bodyH, color, angle);
		const f32 headShare = (length - headW * 0.5f) / length;
		locDrawImage(drawer, head, aScreen[0] + (target[0] - aScreen[0]) * headShare,
			aScreen[1] + (target[1] - aScreen[1]) * headShare, headW, headH, color, angle);
	}

	// Handles each squad in turn: its arrow and icons, then the owner's name. The size and colour
	// of the last icon placed are kept in w, h and nameColor, and the name uses them after the
	// icon loop.
	void locDrawSquads(PLP_MegaMapState& aState, const PLP_MegaMapOverlayLinks& aLinks, const bool (&aZoneHovered)[16])
	{
		if (!aLinks.mySquads)
			return;
		std::vector<PLP_MegaMapOverlayLinks::Squad> squads;
		aLinks.mySquads(squads);
		QG_GuiDrawer& drawer = *aLinks.myDrawer;
		for (const PLP_MegaMapOverlayLinks::Squad& squad : squads)
		{
			f32 screen[2] = {0.0f, 0.0f};
			if (!locProject(aLinks, squad.myPosition, screen))
				continue;
			const s32 n = s32(squad.myIcons.size());
			f32 w = 0.0f;
			f32 h = 0.0f;
			u32 nameColor = 0xFFFFFFFFu;
			for (s32 k = 0; k < n; ++k)
			{
				const PLP_MegaMapOverlayLinks::SquadIcon& icon = squad.myIcons[size_t(k)];
				Image image;
				f32 rect[4];
				if (!locSquadIcon(aState, aLinks, screen, icon.myCategory, k, n, image, rect))
					continue;
				w = rect[2] - rect[0];
				h = rect[3] - rect[1];
				// The slot is tested before it is used as an index, because the observer's slot 16
				// has no entry in aZoneHovered.
				const bool highlightFlag = icon.myHighlightFlag || (squad.mySlot < 16 && squad.mySlot >= 0 && aZoneHovered[squad.mySlot]);
				u32 color = icon.mySelectedFlag || highlightFlag ? icon.myHighlightColor : icon.myColor;
				// Scales the colour's own alpha by the squad's visibility: 0xA0 is 160, and at 0.5
				// it becomes 80, or 0x50. The clamp keeps the result within a byte.
				const f32 alpha = f32(color >> 24) * std::clamp(squad.myAlpha, 0.0f, 1.0f);
				color = (color & 0x00FFFFFFu) | (u32(alpha) << 24);
				const f32 centre[2] = {(rect[0] + rect[2]) * 0.5f, screen[1]};
				nameColor = color;
				// Tested before the ally and enemy filters, so those do not decide about arrows.
				// With the arrow filter off, only selected or highlighted icons bring one up.
				if (squad.myFollowFlag && squad.myMovingFlag &&
					(aState.IsFilterOn(PLP_MegaMapState::FILTER_SHOW_DEST_ARROWS) || icon.mySelectedFlag || highlightFlag))
					locDrawArrow(aState, aLinks, squad, screen, color);
				const bool shownFlag = squad.myOwnFlag ||
					(squad.myAlliedFlag ? aState.IsFilterOn(PLP_MegaMapState::FILTER_SHOW_ALLIES)
										: aState.IsFilterOn(PLP_MegaMapState::FILTER_SHOW_ENEMIES));
				if (!shownFlag)
					continue;
				// The link draws the unit count itself, so the picture and the count below are for
				// maps without it.
				if (aLinks.myDrawUnitIcon)
				{
					// The icon under the pointer shows at full alpha.
					aLinks.myDrawUnitIcon(icon, color, locInside(aLinks, rect) ? 1.0f : alpha / 255.0f, centre, aLinks.myFont);
					continue;
				}
				locDrawImage(drawer, image, centre[0], centre[1], w, h, color, 0.0f);
				if (icon.myCount > 1)
				{
					const std::u16string count = locText(std::to_string(icon.myCount).c_str());
					// The number starts a quarter of the icon's width inside its right edge and
					// may run one width past it.
					const f32 countRect[4] = {rect[2] - w * 0.25f, rect[1], rect[2] + w, rect[3]};
					drawer.PrintText(aLinks.myFont, countRect, count.c_str(), countRect, color, 1.0f, false, false);
				}
			}
			// The viewer's own squads carry no name. A width still at zero means that no icon
			// could be placed, so there is no area to hover.
			if (squad.myOwnFlag || n == 0 || w <= 0.0f)
				continue;
			// The area grows with the number of icons in both directions: three icons of 0.04 by
			// 0.05 give 0.12 by 0.15 around the squad's point. The name is printed under this
			// area.
			const f32 hover[4] = {screen[0] - f32(n) * w * 0.5f, screen[1] - f32(n) * h * 0.5f, screen[0] + f32(n) * w * 0.5f,
				screen[1] + f32(n) * h * 0.5f};
			const bool namesFlag = aState.IsFilterOn(PLP_MegaMapState::FILTER_SHOW_PLAYER_NAMES);
			if (namesFlag || locInside(aLinks, hover))
				locPrintBox(aLinks, namesFlag ? squad.myOwnerName : aState.TypeText(squad.myOwnerName), hover, nameColor);
		}
	}

	// Draws each request's prefab and text, and lets a left press on an acceptable one accept it.
	// Requests are fetched again here, apart from the fetch for the blinking cells.
	void locDrawRequests(PLP_MegaMapState& aState, const PLP_MegaMapOverlayLinks& aLinks)
	{
		if (!aState.IsFilterOn(PLP_MegaMapState::FILTER_SHOW_REQUESTS) || !aLinks.myRequests)
			return;
		std::vector<PLP_MegaMapOverlayLinks::Request> requests;
		aLinks.myRequests(requests);
		QG_GuiDrawer& drawer = *aLinks.myDrawer;
		for (const PLP_MegaMapOverlayLinks::Request& request : requests)
		{
			f32 screen[2] = {0.0f, 0.0f};
			if (request.myPrefab.empty() || !locProject(aLinks, request.myPosition, screen))
				continue;
			const s32 prefab = drawer.GetPrefabIndex(request.myPrefab.c_str());
			const QG_Prefab* look = prefab >= 0 ? drawer.GetPrefab(prefab) : nullptr;
			if (!look)
				continue;
			// The prefab's size is cut to whole pixels before the scale is applied, so 33.6 pixels
			// count as 33.
			const f32 w = std::floor(look->myPixelWidth) / locScreen(aLinks, 0) * request.myScale;
			const f32 h = std::floor(look->myPixelHeight) / locScreen(aLinks, 1) * request.myScale;
			const f32 rect[4] = {screen[0] - w * 0.5f, screen[1] - h * 0.5f, screen[0] + w * 0.5f, screen[1] + h * 0.5f};
			drawer.DrawPrefab(rect, prefab, request.myColor);
			// While a drop zone is being chosen requests do not react to the pointer, which leaves
			// the click to the choice.
			const bool hoveredFlag = aLinks.myRequestHoverAllowedFlag && !aState.IsChoosingDropZone() && locInside(aLinks, rect);
			const bool namesFlag = aState.IsFilterOn(PLP_MegaMapState::FILTER_SHOW_REQUEST_NAMES);
			if (namesFlag || hoveredFlag)
				locPrintBox(aLinks, namesFlag ? request.myText : aState.TypeText(request.myText), rect, aState.GetRequestTextColor());
			if (!hoveredFlag)
				continue;
			// Kept in the state until the next PLP_DrawMegaMap clears it, so input code can ask
			// for it between draws.
			aState.SetRequestHovered(true);
			if (aLinks.myResetCursor)
				aLinks.myResetCursor();
			if (aLinks.myLeftPressedFlag && request.myAcceptableFlag && aLinks.myAcceptRequest)
				aLinks.myAcceptRequest(request.myId);
		}
	}
}

s32 PLP_MegaMapDrawWorldLine(const PLP_MegaMapOverlayLinks& aLinks, const f32 (&aFrom)[3], const f32 (&aTo)[3], u32 aColor)
{
	f32 a[2] = {0.0f, 0.0f};
	f32 b[2] = {0.0f, 0.0f};
	// Both ends are projected before anything is queued, so a failure never leaves a shadow
	// without its line.
	if (!aLinks.myDrawer || !locProject(aLinks, aFrom, a) || !locProject(aLinks, aTo, b))
		return -1;
	// One pixel as a screen fraction, for example 1/1280 of the width.
	const f32 dx = 1.0f / (aLinks.myScreenSize[0] > 0.0f ? aLinks.myScreenSize[0] : 1.0f);
	const f32 dy = 1.0f / (aLinks.myScreenSize[1] > 0.0f ? aLinks.myScreenSize[1] : 1.0f);
	const f32 shadow[4] = {a[0] + dx, a[1] + dy, b[0] + dx, b[1] + dy};
	// Queued first so that the line covers it. The shadow has its own colour and shows even when
	// aColor is fully transparent, which is how the corner map gets a grid of shadows alone.
	aLinks.myDrawer->DrawLine(shadow, PLP_MegaMapOverlayStyle::LINE_SHADOW, PLP_MegaMapOverlayStyle::LINE_WIDTH);
	const f32 line[4] = {a[0], a[1], b[0], b[1]};
	aLinks.myDrawer->DrawLine(line, aColor, PLP_MegaMapOverlayStyle::LINE_WIDTH);
	return 0;
}

void PLP_MegaMapDrawWorldLabel(const PLP_MegaMapOverlayLinks& aLinks, const std::u16string& aText, const f32 (&aPoint)[3], u32 aColor)
{
	f32 screen[2] = {0.0f, 0.0f};
	if (!aLinks.myDrawer || aText.empty() || !locProject(aLinks, aPoint, screen))
		return;
	// The box is exactly the text's width and one line high, centred on the point both ways.
	const f32 width = aLinks.myDrawer->GetTextWidth(aLinks.myFont, aText.c_str(), s32(aText.size()));
	const f32 height = aLinks.myDrawer->GetFontLineHeight(aLinks.myFont);
	const f32 rect[4] = {screen[0] - width * 0.5f, screen[1] - height * 0.5f, screen[0] + width * 0.5f, screen[1] + height * 0.5f};
	aLinks.myDrawer->PrintText(aLinks.myFont, rect, aText.c_str(), rect, aColor, 1.0f, false, false);
}

void PLP_MegaMapUpdate(PLP_MegaMapState& aState, const PLP_MegaMapOverlayLinks& aLinks)
{
	// Cleared before the tests below, so a hidden map keeps no rectangles from earlier frames.
	aState.ClearIconGroups();
	if (!aState.IsShown() || !aLinks.myDrawer || !aLinks.myWorld || !aLinks.mySquads)
		return;
	std::vector<PLP_MegaMapOverlayLinks::Squad> squads;
	aLinks.mySquads(squads);
	for (const PLP_MegaMapOverlayLinks::Squad& squad : squads)
	{
		f32 screen[2] = {0.0f, 0.0f};
		if (!locProject(aLinks, squad.myPosition, screen))
			continue;
		const s32 n = s32(squad.myIcons.size());
		s32 added = 0;
		for (s32 k = 0; k < n; ++k)
		{
			const PLP_MegaMapOverlayLinks::SquadIcon& icon = squad.myIcons[size_t(k)];
			Image image;
			PLP_MegaMapIconGroup group;
			if (!locSquadIcon(aState, aLinks, screen, icon.myCategory, added, n, image, group.myRect))
				continue;
			++added;
			// The count sets the length of the copy that follows, so it is limited first; a
			// negative count becomes 0.
			group.myUnitCount = std::clamp(icon.myUnitCount, 0, PLP_MegaMapIconGroup::MAX_UNITS);
			std::copy(icon.myUnits, icon.myUnits + group.myUnitCount, group.myUnits);
			// The squad's slot is the number of the list; AddIconGroup drops a slot that has no
			// list.
			aState.AddIconGroup(squad.mySlot, group);
		}
	}
}

void PLP_DrawMegaMap(PLP_MegaMapState& aState, const PLP_MegaMapOverlayLinks& aLinks)
{
	// Done before the early return, so closing the map cannot leave a request marked as hovered.
	aState.SetRequestHovered(false);
	if (!aState.IsShown() || !aLinks.myDrawer || !aLinks.myWorld)
		return;
	// Brackets the layers together with EndTypingFrame below, which restarts the typewriter if no
	// layer called TypeText in between. A return between the two would skip that.
	aState.BeginTypingFrame();
	locDrawGrid(aState, aLinks);
	if (aState.IsMini())
		locDrawCameraOutline(aLinks);
	// Command point names (the link gives the points the filters and the
	// cursor name this frame, in their owners' colours).
	if (aLinks.myPointNames)
	{
		std::vector<PLP_MegaMapOverlayLinks::PointName> names;
		aLinks.myPointNames(names);
		for (const PLP_MegaMapOverlayLinks::PointName& name : names)
			PLP_MegaMapDrawWorldLabel(aLinks, name.myName, name.myPosition, name.myColor);
	}
	// The producer's corner map ends with the names.
	if (!aState.IsMini())
	{
		// Starts all false each frame; locDrawDropZones fills it and locDrawSquads reads it.
		bool zoneHovered[16] = {};
		locDrawDropZones(aState, aLinks, zoneHovered);
		locDrawSquads(aState, aLinks, zoneHovered);
		locDrawRequests(aState, aLinks);
	}
	aState.EndTypingFrame();
}
