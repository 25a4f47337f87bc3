/*
 * Draws command points and units from a server's radar bytes onto a minimap image. Draw first
 * measures all lists against the block, then stamps the points and last the units, so units lie
 * over the icons.
 */
#include "TVNVORN_GameRadar.h"

#include "QC_Debug.h"
#include "QC_Image.h"

namespace
{
	void locDot(QC_Image& anImage, u8 anX, u8 aY, u32 aColour)
	{
		const u8 pixel[4] = {u8(aColour >> 24), u8(aColour >> 16), u8(aColour >> 8), u8(aColour)};
		anImage.FillDot(TVNVORN_GameRadar::MapX(anX, anImage.myWidth) - 1,
			TVNVORN_GameRadar::MapY(aY, anImage.myHeight) - 1, pixel);
	}
} // namespace

TVNVORN_GameRadar::Result TVNVORN_GameRadar::Draw(QC_Image& aMinimap, const QC_Image* anIcon, const u8* aBytes,
	u32 aCount, const Colours& aColours)
{
	if (!aBytes || aCount < MIN_BYTES)
		return PLAIN;
	const u32 points = aBytes[1];
	u32 at = 2;
	if (at + 2 * points > aCount)
	{
		QC_LOG("data format error.");
		return FORMAT_ERROR;
	}
	// The unit lists are checked whole before anything is drawn.
	u32 listStart[2] = {0, 0};
	u32 listCount[2] = {0, 0};
	u32 end = at + 2 * points;
	// With 9 bytes and 2 points, end starts at 6; a first-team count of 1 puts its pair at 7 and 8
	// and end at 9, so the second list stays empty.
	for (u32 team = 0; team < 2 && end < aCount; ++team)
	{
		listCount[team] = aBytes[end];
		listStart[team] = end + 1;
		end = listStart[team] + 2 * listCount[team];
		if (end > aCount)
		{
			QC_LOG("data format error.");
			return FORMAT_ERROR;
		}
	}

	if (anIcon)
		for (u32 point = 0; point < points; ++point, at += 2)
		{
			const u8 x = aBytes[at];
			const u8 y = aBytes[at + 1];
			// Bit 0 of y counts only when bit 0 of x is set: x 101 with y 40 belongs to the first
			// team, while x 100 is neutral whatever y is.
			const u32 colour = !(x & 1) ? aColours.myNeutralPoint
				: (y & 1)               ? aColours.mySecondTeamPoint
										: aColours.myFirstTeamPoint;
			(void)QC_Image::Stamp(&aMinimap, anIcon, MapX(x, aMinimap.myWidth) - anIcon->myWidth / 2,
				MapY(y, aMinimap.myHeight) - anIcon->myHeight / 2, colour);
		}
	const u32 unitColours[2] = {aColours.myFirstTeamUnit, aColours.mySecondTeamUnit};
	for (u32 team = 0; team < 2; ++team)
		for (u32 unit = 0; unit < listCount[team]; ++unit)
		{
			const u8* pair = aBytes + listStart[team] + 2 * unit;
			locDot(aMinimap, pair[0], pair[1], unitColours[team]);
		}
	return DRAWN;
}
