/*
 * Helps with loading models: text copies, the parts a light owns and the bone masks of a mesh's
 * levels. Masks take two steps: QR_ParseBoneLodMasks reads the head of the text and checks it
 * against the mesh, then QR_ApplyBoneLodMasks walks the same text again and fills the arrays. The
 * text is not copied, so it must stay in memory until the second step is done.
 */
#include "QR_ModelSupport.h"

#include "QC_ByteReader.h"
#include "QR_Light.h"
#include "QR_Mesh.h"
#include "QR_Surface.h"
#include "QR_Texture.h"

#include <cstdlib>
#include <cstring>

// Null gives an empty string. The result comes from new[], so its owner must use delete[].
char* QR_CopyModelText(const char* aText)
{
	const size_t length = aText ? std::strlen(aText) : 0;
	char* copy = new char[length + 1];
	if (length)
		std::memcpy(copy, aText, length);
	copy[length] = 0;
	return copy;
}

void QR_FreeModelLight(QR_Light*& aLight)
{
	if (!aLight)
		return;
	QR_FreeModelPath(aLight->myPositionPath);
	QR_FreeModelPath(aLight->myColorPath);
	QR_FreeModelPath(aLight->myRangePath);
	// The flare instance belongs to the light and is deleted; the projector texture is given up
	// through Release instead.
	delete aLight->myFlare;
	if (aLight->myProjectorTexture)
		aLight->myProjectorTexture->Release();
	delete aLight;
	aLight = nullptr;
}

bool QR_SetModelLightSurface(QR_Light& aLight, const char* aSurfaceName, const char* aTextureName)
{
	aLight.myFlare = QR_Surface::GetInstanceWithTexture(aSurfaceName, aTextureName);
	return aLight.myFlare != nullptr;
}

bool QR_SetModelLightProjector(QR_Light& aLight, const char* aTextureName)
{
	aLight.myProjectorTexture = QR_Texture::GetTexture(aTextureName, nullptr, 0, 0, nullptr, -1);
	return aLight.myProjectorTexture != nullptr;
}

namespace
{
	// The next blank-separated token of the text from aPosition, as an
	// integer; 0 past the end.
	s64 PrivToken(const QR_BoneLodMasks& aMasks, u32& aPosition)
	{
		while (aPosition < aMasks.myTextSize && (aMasks.myText[aPosition] == ' ' || aMasks.myText[aPosition] == '\t'
			|| aMasks.myText[aPosition] == '\n' || aMasks.myText[aPosition] == '\r'))
			++aPosition;
		char digits[24];
		u32 length = 0;
		while (aPosition < aMasks.myTextSize && aMasks.myText[aPosition] > ' ')
		{
			// Keeps the first 23 characters; the rest of a longer token is still consumed, so the
			// next call starts at the next token.
			if (length + 1 < sizeof(digits))
				digits[length++] = char(aMasks.myText[aPosition]);
			++aPosition;
		}
		digits[length] = 0;
		// Base 0 takes the base from the prefix: 0x10 gives 16 and 010 gives 8, while a word such
		// as a label gives 0.
		return std::strtoll(digits, nullptr, 0);
	}

	enum : u32
	{
		MAX_MASK_BONES = 4096,
	};
}

bool QR_ParseBoneLodMasks(const u8* aText, u32 aSize, const QR_Mesh* aMesh, QR_BoneLodMasks& aMasksOut)
{
	aMasksOut.myText = aText;
	// The text ends at its terminator or at the blob's end.
	u32 size = 0;
	while (size < aSize && aText[size] != 0)
		++size;
	aMasksOut.myTextSize = size;
	u32 position = 0;
	s64 tokens[6];
	for (s64& token : tokens)
		token = PrivToken(aMasksOut, position);
	aMasksOut.myFirstBit = (aMesh->myFlags & QR_MESHFLAG_FINEST_DROPPED) ? 1 : 0;
	aMasksOut.myLevelEnd = tokens[3] < 0 ? 0 : tokens[3] > 64 ? 64 : s32(tokens[3]);
	// A count above the limit becomes 4097, which fails the test below: 5000 is refused, not cut
	// to 4096.
	aMasksOut.myBoneCount = tokens[5] < 0 ? 0 : tokens[5] > MAX_MASK_BONES ? MAX_MASK_BONES + 1 : u32(tokens[5]);
	// Levels beyond the mesh's would be written past its level records.
	return aMasksOut.myLevelEnd - aMasksOut.myFirstBit <= s32(aMesh->myLodCount)
		&& aMasksOut.myBoneCount <= MAX_MASK_BONES;
}

// Call it after a successful parse for the same mesh, as the writes below rely on that check. The
// mesh's level count must still be the one its old masks were made with.
void QR_ApplyBoneLodMasks(const QR_BoneLodMasks& aMasks, QR_Mesh* aMesh)
{
	if (aMesh->myBoneMasks)
	{
		for (u32 l = 0; l < aMesh->myLodCount; ++l)
			delete[] aMesh->myBoneMasks[l];
		delete[] aMesh->myBoneMasks;
	}
	aMesh->myBoneMaskLength = aMasks.myBoneCount;
	aMesh->myBoneMasks = new u8*[aMesh->myLodCount ? aMesh->myLodCount : 1];
	for (u32 l = 0; l < aMesh->myLodCount; ++l)
		aMesh->myBoneMasks[l] = new u8[aMasks.myBoneCount ? aMasks.myBoneCount : 1]();
	// Tokens 0 to 5 are labels, the level end and the count; masks follow.
	u32 position = 0;
	for (s32 t = 0; t < 6; ++t)
		(void)PrivToken(aMasks, position);
	for (u32 bone = 0; bone < aMasks.myBoneCount; ++bone)
	{
		// With first bit 1 and level end 3, mask 5 (binary 101) gives level 0 a 0 from bit 1 and
		// level 1 a 1 from bit 2; bit 0 has no level. A bone past the end of the text gets 0.
		const u64 mask = u64(PrivToken(aMasks, position));
		for (s32 bit = aMasks.myFirstBit; bit < aMasks.myLevelEnd; ++bit)
			aMesh->myBoneMasks[bit - aMasks.myFirstBit][bone] = (mask >> bit) & 1 ? 1 : 0;
	}
}
