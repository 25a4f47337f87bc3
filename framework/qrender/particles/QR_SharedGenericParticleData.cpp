/*
 * Reads a particle definition from its text file and turns it into the values, texture frames and
 * particle limits that emitters work from. A small reader holds one line at a time, and the stages
 * consume the lines in a fixed order: a required key that is missing refuses the file, while an
 * optional one leaves the line for the next key. Load runs the stages head, surface, frames,
 * motion and set-up, and stops at the first that fails. The order matters, since the frames are
 * cut from the texture the surface stage loaded and the set-up needs the flags, times and phases
 * read before it.
 */
#include "QR_SharedGenericParticleData.h"

#include "QR_Error.h"
#include "QR_Render.h"
#include "QR_Surface.h"

#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_StringUtil.h"
#include "QF_File.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// Refuses the file: renderer error 10 from the calling line.
#define QR_PARTICLE_REFUSE(aReader) ((aReader).Refuse(__LINE__))

namespace
{
	// Pairs a word of the FLAGS line with the bit it sets.
	struct FlagWord
	{
		const char* myName;
		u32 myBit;
	};

	// The words the FLAGS line may name.
	const FlagWord locFlagWords[] = {
		{"EMITTORSPACE", QR_PARTICLE_EMITTORSPACE},
		{"TEXTUREANIMATED", QR_PARTICLE_TEXTUREANIMATED},
		{"ENABLED", QR_PARTICLE_ENABLED},
		{"SORT", QR_PARTICLE_SORT},
		{"CLUSTERLIGHTING", QR_PARTICLE_CLUSTERLIGHTING},
		{"EXTRAMEM", QR_PARTICLE_EXTRAMEM},
		{"DISABLEONLOWEND", QR_PARTICLE_DISABLEONLOWEND},
		{"RANDOMFLIPV", QR_PARTICLE_RANDOMFLIPV},
		{"VELOCITYORIENTEDROTATION", QR_PARTICLE_VELOCITYORIENTEDROTATION},
		{"DISABLEZFEATHER", QR_PARTICLE_DISABLEZFEATHER},
		{"WORLDSPACEALIGNEDX", QR_PARTICLE_WORLDSPACEALIGNEDX},
		{"WORLDSPACEALIGNEDY", QR_PARTICLE_WORLDSPACEALIGNEDY},
		{"NORMALIZEEMITTOR", QR_PARTICLE_NORMALIZEEMITTOR},
		{"WORLDSPACEZBONE", QR_PARTICLE_WORLDSPACEZBONE},
		{"INVERTDRAWORDER", QR_PARTICLE_INVERTDRAWORDER},
		{"PHYSICAL", QR_PARTICLE_PHYSICAL},
		{"NONBONESPACEWORLDSPACE", QR_PARTICLE_NONBONESPACEWORLDSPACE},
		{"ALIGNONCE", QR_PARTICLE_ALIGNONCE},
		{"NOFOG", QR_PARTICLE_NOFOG},
		{"CASTSHADOWS", QR_PARTICLE_CASTSHADOWS},
	};

	// Takes the place of the file's own surface when its POSTFX value is 1.
	const char* const locHeatHazeSurface = "surfaces/game/postfx_heathaze_particle.sur";

	// The SPACE line's word: 0 world, 1 the emitter's; false for another.
	bool locParticleSpace(const char* aWord, u8& aSpaceOut)
	{
		if (strcasecmp(aWord, "WORLD") == 0)
			aSpaceOut = 0;
		else if (strcasecmp(aWord, "EMITTOR") == 0)
			aSpaceOut = 1;
		else
			return false;
		return true;
	}

	// The position in the table is the enum value, so the names must stay in the order of
	// QR_ParticleValueMode. Case does not matter: "mod" gives 2. An unknown word gives INVALID, on
	// which the phase reader refuses the file.
	QR_ParticleValueMode locValueMode(const char* aWord)
	{
		static const char* const names[] = {"SET", "ADD", "MOD", "APPDEFINED"};
		for (s32 i = 0; i < 4; ++i)
			if (strcasecmp(aWord, names[i]) == 0)
				return QR_ParticleValueMode(i);
		return QR_PARTICLEVALUE_INVALID;
	}

	// The texture loader's level override for the particles' quality
	// setting, restored when the load ends on any path.
	class LevelOverrideScope
	{
	public:
		explicit LevelOverrideScope(s32 aSetting) : mySaved(QR_Surface::ourInstanceLevelOverride)
		{
			// Setting 0 gives level 2, settings 2 and 3 give level 0, and 1 or another value gives
			// level 1.
			QR_Surface::ourInstanceLevelOverride = aSetting == 0 ? 2 : (aSetting == 2 || aSetting == 3) ? 0 : 1;
		}
		~LevelOverrideScope() { QR_Surface::ourInstanceLevelOverride = mySaved; }
		// A copy would restore the saved level a second time, at the wrong moment.
		LevelOverrideScope(const LevelOverrideScope&) = delete;
		LevelOverrideScope& operator=(const LevelOverrideScope&) = delete;

	private:
		s32 mySaved;
	};

	// Takes the colours in the file's order, red first, and keeps the low 8 bits of each, so 255
	// stays 255 and 256 becomes 0.
	QR_ParticleColor locColor(u32 aRed, u32 aGreen, u32 aBlue)
	{
		QR_ParticleColor color;
		color.myRed = u8(aRed);
		color.myGreen = u8(aGreen);
		color.myBlue = u8(aBlue);
		return color;
	}

	// Cuts towards zero, it does not round: 0.25 gives 64, 0.999 gives 255 and 1.0 gives 256.
	s16 locTimes256(f32 aValue)
	{
		return s16(s32(aValue * 256.0f));
	}
}

// The line in hand: an optional key that does not match leaves it for the
// next key.
class QR_SharedGenericParticleData::Reader
{
public:
	// Reads the first line at once, so a stage can test a key without calling Next first.
	Reader(QF_File& aFile, const char* aFileName) : myFile(aFile), myFileName(aFileName) { Next(); }

	// At the end of the file myHasLine becomes false, after which Is() matches nothing and
	// required keys are refused.
	void Next() { myHasLine = myFile.ReadLine(myLine, sizeof(myLine)); }
	bool HasLine() const { return myHasLine; }
	const char* Line() const { return myLine; }
	// True when the line starts with aKey (case kept).
	bool Is(const char* aKey) const { return myHasLine && std::strncmp(myLine, aKey, std::strlen(aKey)) == 0; }
	// The text after aKey (Is(aKey) must hold).
	const char* After(const char* aKey) const { return myLine + std::strlen(aKey); }

	// Returns false in all cases, so a stage can return its result directly. The source line comes
	// from the macro and tells which check refused the file.
	bool Refuse(s32 aSourceLine)
	{
		QR_Error::SetQRenderError2(10, aSourceLine, __FILE__);
		QC_ERROR("ARTTEAM: Particle definition %s refused at the line '%s'", myFileName, myHasLine ? myLine : "(end of file)");
		return false;
	}

private:
	QF_File& myFile;
	// Not a copy: it points into the definition's myFileName, which must not change while the
	// reader lives.
	const char* myFileName;
	char myLine[LINE_SIZE] = {};
	bool myHasLine = false;
};

// Until a RADIUS line sets it, the reciprocal stands for a removal distance whose square is 1e15,
// about 31.6 million units.
QR_SharedGenericParticleData::QR_SharedGenericParticleData()
	: QR_SharedParticleData(QR_PARTICLEDATA_GENERIC), myInvRemoveDist(1.0f / std::sqrt(1e15f))
{
	myColor1 = locColor(255, 255, 255);
	myColor2 = myColor1;
}

// The surface instance is owned and deleted here, while the sub definitions are shared and only
// give back a reference.
QR_SharedGenericParticleData::~QR_SharedGenericParticleData()
{
	delete mySurfaceInstance;
	PrivReleaseSubDefinitions();
}

// Also called before the sub definitions are read, so a second load does not pile new references
// on old ones.
void QR_SharedGenericParticleData::PrivReleaseSubDefinitions()
{
	for (QR_SharedParticleData* data : mySubDefinitions)
		data->Release();
	mySubDefinitions.clear();
}

// Keeps the smallest reciprocal, which belongs to the largest size seen: size 4 lowers it to at
// most 0.25 and size 10 to at most 0.1. Sizes of 0 or less are passed over, which avoids a
// division by zero.
void QR_SharedGenericParticleData::PrivLowerInvMaxSize(f32 aMaximum)
{
	if (aMaximum > 0.0f)
		myInvMaxSize = std::min(myInvMaxSize, 1.0f / aMaximum);
}

bool QR_SharedGenericParticleData::Load(QF_File& aFile)
{
	// Set before the reader is made, as the reader keeps a pointer to this text.
	myFileName = aFile.GetName();
	Reader reader(aFile, myFileName.c_str());
	return PrivReadHead(reader) && PrivReadSurface(reader) && PrivReadFrames(reader) && PrivReadMotion(reader)
		&& PrivSetUp();
}

bool QR_SharedGenericParticleData::PrivReadHead(Reader& aReader)
{
	if (!aReader.HasLine() || strncasecmp(aReader.Line(), "FLAGS", 5) != 0)
		return QR_PARTICLE_REFUSE(aReader);
	myFlags = 0;
	// The words start after "FLAGS " (6 characters); a line with nothing behind it sets no flags.
	const char* words = std::strlen(aReader.Line()) > 6 ? aReader.Line() + 6 : "";
	// Searches the text for each known word, so order and separators do not matter, but case does.
	// Unknown words are ignored. "SORT CASTSHADOWS" gives 0x400 | 0x10000000.
	for (const FlagWord& word : locFlagWords)
		if (std::strstr(words, word.myName))
			myFlags |= word.myBit;
	aReader.Next();

	// The formats below write up to 255 characters and a terminator, so LINE_SIZE must be at least
	// 256.
	char text[LINE_SIZE];
	if (aReader.HasLine() && std::sscanf(aReader.Line(), "CLUSTERLIGHTINGBONE %255s", text) == 1)
	{
		myClusterLightingBone = text;
		aReader.Next();
	}
	if (aReader.HasLine() && std::sscanf(aReader.Line(), "CONNECTTOBONE %255s", text) == 1)
	{
		myConnectToBone = text;
		aReader.Next();
	}
	// The flag only chooses the default; a FLIPVPROBABILITY line replaces it with or without the
	// flag.
	myFlipVProbability = (myFlags & QR_PARTICLE_RANDOMFLIPV) ? 0.5f : 0.0f;
	if (aReader.HasLine() && std::sscanf(aReader.Line(), "FLIPVPROBABILITY %f", &myFlipVProbability) == 1)
		aReader.Next();

	PrivReleaseSubDefinitions();
	s32 subCount = 0;
	if (aReader.HasLine() && std::sscanf(aReader.Line(), "NUMSUBPES %d", &subCount) == 1)
	{
		if (subCount < 0 || subCount > MAX_SUB_DEFINITIONS)
			return QR_PARTICLE_REFUSE(aReader);
		for (s32 i = 0; i < subCount; ++i)
		{
			// Steps before reading, so after the loop the last name is still in hand and the Next
			// below moves past it. With a count of 0 that Next skips just the NUMSUBPES line.
			aReader.Next();
			if (!aReader.HasLine())
				return QR_PARTICLE_REFUSE(aReader);
			mySubNames.push_back(aReader.Line());
			// A sub definition that does not load is logged and left out, without refusing the
			// file. Its name stays in mySubNames, so the two lists can differ in length.
			if (QR_SharedParticleData* sub = GetSharedData(aReader.Line()))
				mySubDefinitions.push_back(sub);
			else
				QC_ERROR("Couldnt load subpe %s in pe %s", aReader.Line(), myFileName.c_str());
		}
		aReader.Next();
	}

	// Only RADIUS must be given. The values are read from left to right, and those missing at the
	// end keep their defaults, here a removal distance of 1000.
	f32 removeDistance = 1000.0f;
	if (!aReader.HasLine()
		|| std::sscanf(aReader.Line(), "RADIUS %f REMOVEDIST %f POSTFX %d WINDAFFECT %f SPREAD %f", &myRadius,
			   &removeDistance, &myPostFx, &myWindAffect, &mySpread) < 1)
		return QR_PARTICLE_REFUSE(aReader);
	// Kept squared so that a distance can be compared without a square root: 1000 gives 1000000,
	// and the reciprocal below 0.001.
	myRemoveDistSqr = removeDistance * removeDistance;
	myInvRemoveDist = 1.0f / removeDistance;
	aReader.Next();

	if (aReader.Is("FADEOUTTIME "))
	{
		(void)std::sscanf(aReader.After("FADEOUTTIME "), "%f %f", &myFadeOutStart, &myFadeOutTime);
		aReader.Next();
	}
	struct OptionalValue
	{
		const char* myKey;
		f32* myValue;
	};
	const OptionalValue values[] = {{"FASTSTART ", &myFastStart}, {"THICKNESS ", &myThickness},
		{"EXTRAMEMSIZE ", &myExtraMemSize}, {"SHADEHARDNESS ", &myShadeHardness}};
	// Each key is tried once, in table order. A file that has THICKNESS before FASTSTART is
	// refused, as the FASTSTART line is then still in hand where EMITORIGIN is required.
	for (const OptionalValue& value : values)
	{
		if (aReader.Is(value.myKey))
		{
			*value.myValue = f32(std::atof(aReader.After(value.myKey)));
			aReader.Next();
		}
	}

	if (!aReader.Is("EMITORIGIN "))
		return QR_PARTICLE_REFUSE(aReader);
	const char* shape = aReader.After("EMITORIGIN ");
	f32* size = myEmitOriginSize;
	// POINT has to be the whole rest of the line; the other shapes need a blank and their sizes
	// behind the word.
	if (std::strcmp(shape, "POINT") == 0)
		myEmitOrigin = QR_EMITORIGIN_POINT;
	else if (std::strncmp(shape, "RECTANGLE ", 10) == 0)
	{
		myEmitOrigin = QR_EMITORIGIN_RECTANGLE;
		(void)std::sscanf(shape + 10, "%f %f", &size[0], &size[1]);
		// The file gives full side lengths and the definition keeps halves: "RECTANGLE 10 4"
		// becomes 5 and 2. BOX is treated alike, while CIRCLE and SPHERE keep their values as
		// written.
		size[0] *= 0.5f;
		size[1] *= 0.5f;
	}
	else if (std::strncmp(shape, "CIRCLE ", 7) == 0)
	{
		myEmitOrigin = QR_EMITORIGIN_CIRCLE;
		(void)std::sscanf(shape + 7, "%f %f", &size[0], &size[1]);
	}
	else if (std::strncmp(shape, "BOX ", 4) == 0)
	{
		myEmitOrigin = QR_EMITORIGIN_BOX;
		(void)std::sscanf(shape + 4, "%f %f %f", &size[0], &size[1], &size[2]);
		for (s32 i = 0; i < 3; ++i)
			size[i] *= 0.5f;
	}
	else if (std::strncmp(shape, "SPHERE ", 7) == 0)
	{
		myEmitOrigin = QR_EMITORIGIN_SPHERE;
		(void)std::sscanf(shape + 7, "%f %f %f", &size[0], &size[1], &size[2]);
	}
	else
		return QR_PARTICLE_REFUSE(aReader);
	aReader.Next();

	if (!aReader.Is("TYPE "))
		return QR_PARTICLE_REFUSE(aReader);
	// In the order of QR_ParticleType, as the index becomes the type.
	static const char* const types[] = {"CAMERAFACING", "3D", "STREAK", "STRETCHSTREAK"};
	bool typeFlag = false;
	for (s32 i = 0; i < 4; ++i)
	{
		if (strcasecmp(aReader.After("TYPE "), types[i]) == 0)
		{
			myType = QR_ParticleType(i);
			typeFlag = true;
		}
	}
	if (!typeFlag)
		return QR_PARTICLE_REFUSE(aReader);
	aReader.Next();
	return true;
}

bool QR_SharedGenericParticleData::PrivReadSurface(Reader& aReader)
{
	if (!aReader.Is("SURFACE "))
		return QR_PARTICLE_REFUSE(aReader);
	char surfaceName[LINE_SIZE];
	// The SURFACE line must be present even when the heat-haze surface replaces its name.
	std::snprintf(surfaceName, sizeof(surfaceName), "%s", myPostFx == 1 ? locHeatHazeSurface : aReader.After("SURFACE "));
	aReader.Next();
	if (!aReader.Is("TEXTURE "))
		return QR_PARTICLE_REFUSE(aReader);
	char textures[3][LINE_SIZE] = {};
	std::snprintf(textures[0], LINE_SIZE, "%s", aReader.After("TEXTURE "));
	aReader.Next();
	s32 textureCount = 1;
	if (aReader.HasLine() && std::sscanf(aReader.Line(), "TEXTURE2 %255s", textures[1]) == 1)
	{
		textureCount = 2;
		aReader.Next();
		// Looked for only after a TEXTURE2 line; a TEXTURE3 line without one stays in hand and the
		// next stage meets it.
		if (aReader.HasLine() && std::sscanf(aReader.Line(), "TEXTURE3 %255s", textures[2]) == 1)
		{
			textureCount = 3;
			aReader.Next();
		}
	}

	char upper[LINE_SIZE];
	std::snprintf(upper, sizeof(upper), "%s", surfaceName);
	// An upper-case copy for the searches below, which makes them independent of case; the surface
	// itself is loaded under the name as written.
	for (char* c = upper; *c; ++c)
		if (*c >= 'a' && *c <= 'z')
			*c = char(*c - 'a' + 'A');
	// The three tests overlap on purpose of the names: SIXPOINTLIGHT_ADDITIVE sets all three bits,
	// SIXPOINTLIGHT only the first and a plain ADDITIVE only the last.
	if (std::strstr(upper, "SIXPOINTLIGHT"))
		myFlags |= QR_PARTICLE_SIXPOINTLIGHT;
	if (std::strstr(upper, "SIXPOINTLIGHT_ADDITIVE"))
		myFlags |= QR_PARTICLE_SIXPOINTLIGHT_ADDITIVE;
	if (std::strstr(upper, "ADDITIVE"))
		myFlags |= QR_PARTICLE_ADDITIVE;

	const s32 setting = QR_Render::ourRenderer ? QR_Render::ourRenderer->mySettings.myParticlesPerfSetting : 3;
	// Has to live until the surface is loaded, because the loader reads the level while it makes
	// the textures.
	LevelOverrideScope levelOverride(setting);
	QR_TextureOverride overrides[3];
	for (s32 i = 0; i < 3; ++i)
	{
		overrides[i].myFrameNames.push_back(textures[i]);
		overrides[i].myFrameCount = 1;
	}
	// The surface decides how many of the named textures are used: three only for additive
	// six-point lighting, two for a normal-map or six-point surface, otherwise just the first.
	// With too few textures for its kind a surface falls through to the next case.
	if (textureCount == 3 && (myFlags & QR_PARTICLE_SIXPOINTLIGHT_ADDITIVE))
		mySurfaceInstance = QR_Surface::GetSurfaceInstance(surfaceName, 3, overrides);
	else if (textureCount >= 2 && (QC_StrStrI(upper, "NORMALMAP") || (myFlags & QR_PARTICLE_SIXPOINTLIGHT)))
		mySurfaceInstance = QR_Surface::GetSurfaceInstance(surfaceName, 2, overrides);
	else
		mySurfaceInstance = QR_Surface::GetInstanceWithTexture(surfaceName, textures[0]);
	if (!mySurfaceInstance)
		return false;
	const QR_Surface* surface = mySurfaceInstance->mySurface;
	// Looked up once here and kept as indices, so drawing does not need to search by name.
	myZFeatherPass = QR_Surface::GetPassIndex(surface, "ZFeatherPass");
	myTexDetailPass = QR_Surface::GetPassIndex(surface, "TexDetailPass");
	myZFeatherTexDetailPass = QR_Surface::GetPassIndex(surface, "ZFeatherTexDetailPass");
	// Decided by the textures actually loaded, not by the surface name, so it can only run once
	// the instance exists.
	for (const QR_SurfaceTextureSlot& slot : mySurfaceInstance->mySlots)
		for (const QR_Texture* texture : slot.myTextures)
			if (texture && QC_StrStrI(static_cast<const char*>(texture->myName), "NORMALMAP"))
				myFlags |= QR_PARTICLE_NORMALMAPPED;
	return true;
}

bool QR_SharedGenericParticleData::PrivReadFrames(Reader& aReader)
{
	if (!(myFlags & QR_PARTICLE_TEXTUREANIMATED))
	{
		// A thickness below 1 trims both sides equally: 0.5 gives e = 0.25 and u from 0.25 to
		// 0.75, or 64 to 192 in the 16-bit form. A thickness of 1 shows the whole width.
		const f32 e = (1.0f - myThickness) * 0.5f;
		const f32 uLeft = e;
		const f32 uRight = 1.0f - e;
		QR_ParticleFrame frame;
		const f32 corners[4][2] = {{uLeft, 0.0f}, {uRight, 0.0f}, {uRight, 1.0f}, {uLeft, 1.0f}};
		std::memcpy(frame.myCorners, corners, sizeof(corners));
		const s16 left = locTimes256(uLeft);
		const s16 right = locTimes256(uRight);
		const QR_ParticleFrame16 frame16 = {{{left, 0, 0, 0}, {right, 0, 256, 0}, {right, 256, 256, 256}, {left, 256, 0, 256}}};
		myFrames.assign(1, frame);
		myFrames16.assign(1, frame16);
		myNumFrames = 1;
		return true;
	}

	if (!aReader.Is("NUMTEXTURES "))
		return QR_PARTICLE_REFUSE(aReader);
	myNumFrames = std::atoi(aReader.After("NUMTEXTURES "));
	// Checked before the frame lists are sized from it.
	if (myNumFrames < 1 || myNumFrames > MAX_FRAMES)
		return QR_PARTICLE_REFUSE(aReader);
	aReader.Next();
	if (!aReader.Is("PARTICLEWIDTH "))
		return QR_PARTICLE_REFUSE(aReader);
	const s32 w = std::atoi(aReader.After("PARTICLEWIDTH "));
	aReader.Next();
	if (!aReader.Is("PARTICLEHEIGHT "))
		return QR_PARTICLE_REFUSE(aReader);
	// The PARTICLEHEIGHT line stays in hand until the atlas has been checked, so a refusal for a
	// bad size or count names this line.
	const s32 h = std::atoi(aReader.After("PARTICLEHEIGHT "));

	// The atlas is cut from the first texture; frames and texture need a size.
	const QR_Texture* texture = nullptr;
	if (!mySurfaceInstance->mySlots.empty() && !mySurfaceInstance->mySlots[0].myTextures.empty())
		texture = mySurfaceInstance->mySlots[0].myTextures[0];
	const s32 textureWidth = texture ? texture->myWidth : 0;
	const s32 textureHeight = texture ? texture->myHeight : 0;
	// Also keeps the divisions by the texture size below from dividing by zero.
	if (w <= 0 || h <= 0 || textureWidth <= 0 || textureHeight <= 0)
		return QR_PARTICLE_REFUSE(aReader);
	const f32 width = f32(textureWidth);
	const f32 height = f32(textureHeight);
	// The thickness trim again, this time in texels of one cell.
	const f32 e = f32(w) * (1.0f - myThickness) * 0.5f;
	myFrames.resize(size_t(myNumFrames));
	myFrames16.resize(size_t(myNumFrames));
	s32 x = 0;
	s32 y = 0;
	for (s32 i = 0; i < myNumFrames; ++i)
	{
		// The right and bottom edges stop one texel short of the next cell. With cells of 64 in a
		// texture 256 wide and thickness 1, frame 0 runs from 0 to 63/256 and frame 1 from 64/256
		// to 127/256.
		const f32 uLeft = (f32(x) + e) / width;
		const f32 uRight = (f32(x + w - 1) - e) / width;
		const f32 vTop = f32(y) / height;
		const f32 vBottom = f32(y + h - 1) / height;
		const f32 corners[4][2] = {{uLeft, vTop}, {uRight, vTop}, {uRight, vBottom}, {uLeft, vBottom}};
		static const s16 units[4][2] = {{0, 0}, {0, 256}, {256, 256}, {256, 0}};
		for (s32 c = 0; c < 4; ++c)
		{
			myFrames[size_t(i)].myCorners[c][0] = corners[c][0];
			myFrames[size_t(i)].myCorners[c][1] = corners[c][1];
			myFrames16[size_t(i)].myCorners[c][0] = locTimes256(corners[c][0]);
			myFrames16[size_t(i)].myCorners[c][1] = locTimes256(corners[c][1]);
			myFrames16[size_t(i)].myCorners[c][2] = units[c][0];
			myFrames16[size_t(i)].myCorners[c][3] = units[c][1];
		}
		x += w;
		// Goes to the next row when another cell would not fit. With cells of 64 in a width of
		// 256, x reaches 256 after the fourth frame and returns to 0 with y at 64.
		if (x + w > textureWidth)
		{
			x = 0;
			y += h;
		}
	}
	// x and y now name the cell after the last frame, so a full atlas has to pass: 16 cells of 64
	// in 256 x 256 end at x 0, y 256 and are accepted, while a 17th ends at x 64, y 256 and is
	// refused.
	if (y + h > textureHeight && (y > textureHeight || x > 0))
		return QR_PARTICLE_REFUSE(aReader);
	aReader.Next();

	myMaxStartFrame = 0;
	if (aReader.Is("MAXSTARTFRAME "))
	{
		// Only the low 16 bits are kept.
		myMaxStartFrame = std::atoi(aReader.After("MAXSTARTFRAME ")) & 0xffff;
		aReader.Next();
	}
	if (aReader.Is("ANIMTIME "))
	{
		// One ANIMTIME gives every particle the same time. The other form needs both lines, and
		// its maximum is raised to the minimum if it is smaller.
		myAnimTimeMin = myAnimTimeMax = f32(std::atof(aReader.After("ANIMTIME ")));
		aReader.Next();
	}
	else if (aReader.Is("ANIMTIMEMIN "))
	{
		myAnimTimeMin = f32(std::atof(aReader.After("ANIMTIMEMIN ")));
		aReader.Next();
		if (!aReader.Is("ANIMTIMEMAX "))
			return QR_PARTICLE_REFUSE(aReader);
		myAnimTimeMax = std::max(myAnimTimeMin, f32(std::atof(aReader.After("ANIMTIMEMAX "))));
		aReader.Next();
	}
	else
		return QR_PARTICLE_REFUSE(aReader);
	return true;
}

bool QR_SharedGenericParticleData::PrivReadMotion(Reader& aReader)
{
	if (aReader.HasLine() && std::strncmp(aReader.Line(), "DETAILTEX ", 10) == 0)
	{
		(void)std::sscanf(aReader.After("DETAILTEX "), "%g %g %g %g %g", &myDetailTex[0], &myDetailTex[1],
			&myDetailTex[2], &myDetailTex[3], &myDetailTex[4]);
		aReader.Next();
	}

	if (!aReader.Is("TEXTUREROTATION "))
		return QR_PARTICLE_REFUSE(aReader);
	const char* rotation = aReader.After("TEXTUREROTATION ");
	f32 first = 0.0f;
	f32 second = 0.0f;
	// The defaults are a random angle from 0 to 360, and the branches change only what differs.
	// RANDOMONCE and RANDOMONCE_PLUSMINUS therefore need no work, and SPEED and RANDOMDIR keep the
	// random start angle beside their turning speeds.
	myTextureRotation = QR_TEXTUREROTATION_RANDOM;
	myRotationMin = 0.0f;
	myRotationMax = 360.0f;
	if (std::strcmp(rotation, "NONE") == 0)
	{
		myTextureRotation = QR_TEXTUREROTATION_NONE;
		myRotationMax = 0.0f;
	}
	else if (std::sscanf(rotation, "RANDOMONCEINTERVAL %f %f", &first, &second) == 2)
	{
		myRotationMin = first;
		myRotationMax = second;
	}
	else if (std::strcmp(rotation, "RANDOMONCE") == 0 || std::strcmp(rotation, "RANDOMONCE_PLUSMINUS") == 0)
	{
	}
	else if (std::sscanf(rotation, "SPEED %f %f", &first, &second) == 2)
	{
		myRotVelMin = first;
		myRotVelMax = second;
	}
	else if (std::sscanf(rotation, "RANDOMDIR %f %f", &first, &second) == 2)
	{
		myRotVelMin = first;
		myRotVelMax = second;
		myRotVelModifier = 1;
	}
	else
		return QR_PARTICLE_REFUSE(aReader);
	aReader.Next();

	if (!aReader.Is("TOTALTIME "))
		return QR_PARTICLE_REFUSE(aReader);
	myTotalTime = f32(std::atof(aReader.After("TOTALTIME ")));
	aReader.Next();
	if (!aReader.Is("SPAWNTIME "))
		return QR_PARTICLE_REFUSE(aReader);
	mySpawnTime = f32(std::atof(aReader.After("SPAWNTIME ")));
	// Written as a negation so that a value that is not a number is caught too. PrivSetUp divides
	// by the spawn time, which must stay above zero.
	if (!(mySpawnTime >= 0.00001f))
	{
		mySpawnTime = 0.00001f;
		QC_LOG("Forced mySpawnTime to 0.00001f for PE: '%s'", myFileName.c_str());
	}
	aReader.Next();

	if (!aReader.Is("SPACE ") || !locParticleSpace(aReader.After("SPACE "), mySpace))
		return QR_PARTICLE_REFUSE(aReader);
	aReader.Next();

	struct Range
	{
		const char* myKey;
		f32* myMin;
		f32* myMax;
		s32* myModifier;
	};
	// These four lines are all required, in this order.
	const Range ranges[] = {{"VELX ", &myVelocityMin[0], &myVelocityMax[0], &myVelocityModifier[0]},
		{"VELY ", &myVelocityMin[1], &myVelocityMax[1], &myVelocityModifier[1]},
		{"VELZ ", &myVelocityMin[2], &myVelocityMax[2], &myVelocityModifier[2]},
		{"SIZE ", &mySizeMin, &mySizeMax, &mySizeModifier}};
	for (const Range& range : ranges)
	{
		if (!aReader.Is(range.myKey))
			return QR_PARTICLE_REFUSE(aReader);
		s32 modifier = 0;
		// The modifier changes only when all three numbers are there; without it the default
		// stays.
		if (std::sscanf(aReader.After(range.myKey), "%f %f %d", range.myMin, range.myMax, &modifier) == 3)
			*range.myModifier = modifier;
		aReader.Next();
	}
	PrivLowerInvMaxSize(mySizeMax);

	if (aReader.HasLine())
	{
		s32 modifier = 0;
		// An optional line that overwrites the speeds a SPEED or RANDOMDIR rotation gave. It is
		// consumed only when both speeds are present.
		const s32 count = std::sscanf(aReader.Line(), "ROTVEL %f %f %d", &myRotVelMin, &myRotVelMax, &modifier);
		if (count == 3)
			myRotVelModifier = modifier;
		if (count >= 2)
			aReader.Next();
	}
	s32 addAlpha[3] = {};
	if (aReader.Is("ADDALPHA "))
	{
		// All three numbers or none: a partial line counts as zeros.
		if (std::sscanf(aReader.After("ADDALPHA "), "%d %d %d", &addAlpha[0], &addAlpha[1], &addAlpha[2]) != 3)
			addAlpha[0] = addAlpha[1] = addAlpha[2] = 0;
		aReader.Next();
	}
	myAddAlphaStart = f32(u32(addAlpha[0]));
	myAddAlphaEnd = f32(u32(addAlpha[1]));
	myAddAlphaModifier = addAlpha[2];

	// Two alphas, then two colours of four values (the fourth ignored), the
	// modifier and a value kept unused.
	u32 alpha[12] = {};
	if (!aReader.Is("ALPHA "))
		return QR_PARTICLE_REFUSE(aReader);
	const s32 alphaCount = std::sscanf(aReader.After("ALPHA "), "%u %u %u %u %u %u %u %u %u %u %u %u", &alpha[0],
		&alpha[1], &alpha[2], &alpha[3], &alpha[4], &alpha[5], &alpha[6], &alpha[7], &alpha[8], &alpha[9], &alpha[10],
		&alpha[11]);
	if (alphaCount < 2)
		return QR_PARTICLE_REFUSE(aReader);
	myAlphaStart = f32(alpha[0]);
	myAlphaEnd = f32(alpha[1]);
	// Colours are taken only when both are complete, that is 2 alphas + 2 x 4 values = 10; with 2
	// to 9 numbers both keep what they had. The modifier is the 11th number.
	if (alphaCount >= 10)
	{
		myColor1 = locColor(alpha[2], alpha[3], alpha[4]);
		myColor2 = locColor(alpha[6], alpha[7], alpha[8]);
		if (alphaCount >= 11)
			myAlphaModifier = s32(alpha[10]);
		if (alphaCount == 12)
			myAlphaExtra = s32(alpha[11]);
	}
	aReader.Next();

	char text[LINE_SIZE];
	if (aReader.HasLine() && std::sscanf(aReader.Line(), "MATERIAL %255s", text) == 1)
	{
		// The result 0 stands for any material; other names are kept as a hash.
		myMaterial = std::strcmp(text, "ANY_MATERIAL") == 0 ? 0 : QC_HashString(text);
		aReader.Next();
	}

	struct Option
	{
		const char* myFormat;
		u32 myBit;
	};
	const Option options[] = {{"LOOPTEXTUREANIM %d", QR_PARTICLE_LOOPTEXTUREANIM},
		{"RANDTEXTUREANIMSTART %d", QR_PARTICLE_RANDTEXTUREANIMSTART},
		{"FORCEONEPARTICLE %d", QR_PARTICLE_FORCEONEPARTICLE}, {"FORCESPAWNONMOVE %d", QR_PARTICLE_FORCESPAWNONMOVE},
		{"TINTCOLOR %d", QR_PARTICLE_TINTCOLOR}};
	// Looping is on unless the file turns it off with "LOOPTEXTUREANIM 0". The other options are
	// cleared first and need a line with a value other than 0. Like the values of the head, they
	// are recognised in table order only.
	myFlags |= QR_PARTICLE_LOOPTEXTUREANIM;
	for (const Option& option : options)
	{
		if (option.myBit != QR_PARTICLE_LOOPTEXTUREANIM)
			myFlags &= ~option.myBit;
		s32 value = 0;
		if (aReader.HasLine() && std::sscanf(aReader.Line(), option.myFormat, &value) == 1)
		{
			myFlags = value ? (myFlags | option.myBit) : (myFlags & ~option.myBit);
			aReader.Next();
		}
	}

	if (!aReader.Is("NUM_PHASES "))
		return QR_PARTICLE_REFUSE(aReader);
	myNumPhases = std::atoi(aReader.After("NUM_PHASES "));
	if (myNumPhases < 1 || myNumPhases > MAX_PHASES)
		return QR_PARTICLE_REFUSE(aReader);
	// Fresh records, and the length sum back at 0, because PrivReadPhase adds to it.
	myPhases.assign(size_t(myNumPhases), QR_ParticlePhase());
	myPhaseLengthSum = 0.0f;
	aReader.Next();
	for (QR_ParticlePhase& phase : myPhases)
		if (!PrivReadPhase(aReader, phase))
			return false;
	return true;
}

bool QR_SharedGenericParticleData::PrivReadPhase(Reader& aReader, QR_ParticlePhase& aPhase)
{
	if (!aReader.Is("LENGTH "))
		return QR_PARTICLE_REFUSE(aReader);
	// LENGTH alone gives a fixed length; LENGTHMAX can only raise the upper end.
	aPhase.myLengthMin = aPhase.myLengthMax = f32(std::atof(aReader.After("LENGTH ")));
	aReader.Next();
	if (aReader.Is("LENGTHMAX "))
	{
		aPhase.myLengthMax = std::max(aPhase.myLengthMin, f32(std::atof(aReader.After("LENGTHMAX "))));
		aReader.Next();
	}
	// Summed from the maxima, which makes it the longest life the phases allow; PrivSetUp sizes
	// the particle count from it.
	myPhaseLengthSum += aPhase.myLengthMax;

	if (!aReader.Is("SPACE ") || !locParticleSpace(aReader.After("SPACE "), aPhase.mySpace))
		return QR_PARTICLE_REFUSE(aReader);
	aReader.Next();

	struct Range
	{
		const char* myKey;
		f32* myMin;
		f32* myMax;
		QR_ParticleValueMode* myMode;
		bool myRequiredFlag;
	};
	// ROTVEL and ADDALPHA may be missing. They then become 0 with mode ADD, which leaves the
	// particle's value unchanged.
	const Range ranges[] = {{"VELX ", &aPhase.myVelocityMin[0], &aPhase.myVelocityMax[0], &aPhase.myVelocityMode[0], true},
		{"VELY ", &aPhase.myVelocityMin[1], &aPhase.myVelocityMax[1], &aPhase.myVelocityMode[1], true},
		{"VELZ ", &aPhase.myVelocityMin[2], &aPhase.myVelocityMax[2], &aPhase.myVelocityMode[2], true},
		{"SIZE ", &aPhase.mySizeMin, &aPhase.mySizeMax, &aPhase.mySizeMode, true},
		{"ROTVEL ", &aPhase.myRotVelMin, &aPhase.myRotVelMax, &aPhase.myRotVelMode, false},
		{"ADDALPHA ", &aPhase.myAddAlphaStart, &aPhase.myAddAlphaEnd, &aPhase.myAddAlphaMode, false}};
	char word[32];
	for (const Range& range : ranges)
	{
		if (!aReader.Is(range.myKey))
		{
			if (range.myRequiredFlag)
				return QR_PARTICLE_REFUSE(aReader);
			*range.myMin = *range.myMax = 0.0f;
			*range.myMode = QR_PARTICLEVALUE_ADD;
			continue;
		}
		s32 count = 0;
		// The mode pointer identifies the ADDALPHA row, whose numbers are whole in the file and
		// need another format.
		if (range.myMode == &aPhase.myAddAlphaMode)
		{
			s32 start = 0;
			s32 end = 0;
			count = std::sscanf(aReader.After(range.myKey), "%d %d %31s", &start, &end, word);
			*range.myMin = f32(u32(start));
			*range.myMax = f32(u32(end));
		}
		else
			count = std::sscanf(aReader.After(range.myKey), "%f %f %31s", range.myMin, range.myMax, word);
		// The count is tested first, so word is read only after it was filled. The mode is stored
		// within the same test.
		if (count != 3 || (*range.myMode = locValueMode(word)) == QR_PARTICLEVALUE_INVALID)
			return QR_PARTICLE_REFUSE(aReader);
		aReader.Next();
	}
	PrivLowerInvMaxSize(aPhase.mySizeMax);

	if (!aReader.Is("ALPHA "))
		return QR_PARTICLE_REFUSE(aReader);
	s32 start = 0;
	s32 end = 0;
	u32 values[9] = {};
	const s32 count = std::sscanf(aReader.After("ALPHA "), "%d %d %31s %u %u %u %u %u %u %u %u %u", &start, &end, word,
		&values[0], &values[1], &values[2], &values[3], &values[4], &values[5], &values[6], &values[7], &values[8]);
	if (count < 3 || (aPhase.myAlphaMode = locValueMode(word)) == QR_PARTICLEVALUE_INVALID)
		return QR_PARTICLE_REFUSE(aReader);
	aPhase.myAlphaStart = f32(u32(start));
	aPhase.myAlphaEnd = f32(u32(end));
	aPhase.myColorFromAlpha = false;
	// Two alphas, the mode and two colours of four values make 11. The fourth value of a colour,
	// when 1, marks it as current; a 12th number of 1 sets myColorFromAlpha.
	if (count >= 11)
	{
		aPhase.myColor1 = locColor(values[0], values[1], values[2]);
		aPhase.myColor1IsCurrent = values[3] == 1;
		aPhase.myColor2 = locColor(values[4], values[5], values[6]);
		aPhase.myColor2IsCurrent = values[7] == 1;
		aPhase.myColorFromAlpha = count == 12 && values[8] == 1;
	}
	aReader.Next();
	return true;
}

// Works out the particle limit from life and spawn interval, reserves buffer room for one batch
// and computes the mean size. It needs the values of the earlier stages and a renderer.
bool QR_SharedGenericParticleData::PrivSetUp()
{
	const f32 life = std::min(myTotalTime, myPhaseLengthSum);
	const u32 fewerFlags = QR_PARTICLE_FORCEONEPARTICLE | QR_PARTICLE_FORCESPAWNONMOVE | QR_PARTICLE_EXTRAMEM;
	// The counts are bounded before they become integers: a huge life over a
	// tiny spawn interval must not overflow.
	const f64 due = f64(life) / f64(mySpawnTime);
	// The first form counts the particles alive at once plus one, the second allows 4.5 times as
	// many. A life of 2 s at a spawn time of 0.5 s gives 5 or 19.
	f64 count = ((myFlags & fewerFlags) || mySizeModifier != 1) ? std::trunc(due + 0.5) + 1.0
																  : std::trunc(due * 4.5 + 0.5) + 1.0;
	if (myFlags & QR_PARTICLE_FORCEONEPARTICLE)
	{
		// With this flag the spawn time serves as a number of particles: 3.7 gives 3, and less
		// than 1 gives 1. All of them may appear in one update.
		count = std::max(1.0, std::trunc(f64(mySpawnTime)));
		myMaxSpawnPerUpdate = s32(std::min(count, f64(MAX_PARTICLES)));
	}
	else if (myFlags & QR_PARTICLE_FORCESPAWNONMOVE)
		count *= 5.0;
	// Factors of 1 or less are ignored, so this can only enlarge the count.
	if ((myFlags & QR_PARTICLE_EXTRAMEM) && myExtraMemSize > 1.0f)
		count = std::trunc(count * f64(myExtraMemSize));
	// The global rate thins out large counts only, and being capped at 1 it never raises them: 100
	// at a rate of 0.5 becomes 50, while 16 stays 16.
	if (count > 16.0)
	{
		const f32 rate = QR_Render::ourRenderer ? QR_Render::ourRenderer->mySettings.myGlobalParticleEmitRate : 1.0f;
		count = std::trunc(count * f64(std::min(1.0f, rate)));
	}
	// Runs before the conversion to an integer. The negated test also refuses a count that is not
	// a number, and a count over the limit is refused, not cut down.
	if (!(count >= 1.0) || count > f64(MAX_PARTICLES))
	{
		QC_ERROR("ARTTEAM: Particle definition %s asks for %g particles", myFileName.c_str(), count);
		QR_SET_ERROR(10);
		return false;
	}
	myMaxParticles = s32(count);
	// One update must not spawn more than the definition can hold.
	myMaxSpawnPerUpdate = std::min(myMaxSpawnPerUpdate, myMaxParticles);

	if (!QR_Render::ourRenderer)
		return false;
	const s32 batch = std::min(myMaxParticles, s32(MAX_BATCH_PARTICLES));
	const bool quads = myType == QR_PARTICLETYPE_CAMERAFACING || myType == QR_PARTICLETYPE_3D;
	if (!QR_Render::ourRenderer->ReserveDynamicIndexBuffer(quads ? batch * 6 / 4 : batch * 6 / 2)
		|| !QR_Render::ourRenderer->ReserveDynamicVertexBuffer(batch * BYTES_PER_PARTICLE))
		return false;

	const f32 base = (mySizeMin + mySizeMax) * 0.5f;
	f32 weighted = 0.0f;
	f32 weights = 0.0f;
	for (const QR_ParticlePhase& phase : myPhases)
	{
		const f32 p = (phase.mySizeMin + phase.mySizeMax) * 0.5f;
		f32 e = base;
		if (phase.mySizeMode == QR_PARTICLEVALUE_SET)
			e = p;
		else if (phase.mySizeMode == QR_PARTICLEVALUE_ADD)
			e = p + base;
		else if (phase.mySizeMode == QR_PARTICLEVALUE_MOD)
			e = p * base;
		// Minimum plus maximum is twice the mean length; the factor is in both sums and cancels in
		// the division.
		const f32 w = phase.myLengthMin + phase.myLengthMax;
		// Each phase counts with the average of its own size and the base size, weighted by
		// length. With base 2 and a single SET phase of size 6 the result is (6 + 2) / 2 = 4.
		weighted += 0.5f * (e + base) * w;
		weights += w;
	}
	// When the phase lengths add up to 0 the base size is used, which avoids dividing by zero.
	myMeanSize = weights != 0.0f ? weighted / weights : base;
	return true;
}
