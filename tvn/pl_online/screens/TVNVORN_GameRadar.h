// TVNVORN_GameRadar: the live picture of a listed server's match drawn on
// its map's minimap from the radar bytes of the server's extended ping
// answer (every coordinate a byte 0-255 across the map):
//
//   offset   size  meaning
//   0        1     first team's share of the domination score (not drawn)
//   1        1     number of command points N
//   2        2N    per point: x (bit 0: owned), y (bit 0: by the second team)
//   2+2N     1     number of first-team units M
//   ...      2M    per unit: x, y (low bits: health band, drawn as they are)
//   ...      1     number of second-team units K
//   ...      2K    per unit: x, y
//
// Hosting servers leave the unit lists out while nobody may spectate
// freely, so a block that ends where a count byte M or K would be has no
// further units. A count whose pairs reach past the block is a format
// error ("data format error."): nothing is drawn. Nothing is ever read past
// the block.
//
// Positions: x' = trunc(W * (255 - x) / 255) (the x axis runs right to
// left), y' = trunc(H * y / 255); a point's icon is centred there (its top
// left at x' - w/2, y' - h/2), a unit is a 3 x 3 dot from x' - 1, y' - 1.
// Drawing is clipped to the image.
#pragma once

#include "QC_Types.h"

class QC_Image;

class TVNVORN_GameRadar
{
public:
	// 0xAARRGGBB each.
	struct Colours
	{
		u32 myNeutralPoint = 0xFFFFFFFF;
		// A point of the second team, of the first team.
		u32 mySecondTeamPoint = 0xFFFF0000;
		u32 myFirstTeamPoint = 0xFF0000FF;
		u32 myFirstTeamUnit = 0xFF00FF00;
		u32 mySecondTeamUnit = 0xFFFFFF00;
	};

	enum Result : u32
	{
		// The minimap as it was: fewer than 5 bytes.
		PLAIN,
		DRAWN,
		// Pairs reach past the block; the picture must not be used.
		FORMAT_ERROR,
	};

	static constexpr u32 MIN_BYTES = 5;

	// Draws on aMinimap (32 bits, A R G B bytes) with anIcon (32 bits) for
	// the command points; without an icon the points are skipped.
	static Result Draw(QC_Image& aMinimap, const QC_Image* anIcon, const u8* aBytes, u32 aCount, const Colours& aColours);
	// The pixel a coordinate byte lands on across aSide pixels.
	static s32 MapX(u8 anX, s32 aWidth) { return s32(s64(aWidth) * (255 - anX) / 255); }
	static s32 MapY(u8 aY, s32 aHeight) { return s32(s64(aHeight) * aY / 255); }
};
