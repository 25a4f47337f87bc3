/*
 * Draws unit tracks in two forms: white lines in a beatdown texture kept centred near the camera,
 * and mud strips laid over the terrain. AddEmitter groups emitters by texture into types that
 * share materials. Update takes the texture pairs in turn, re-centres the picture when the camera
 * has moved far enough and adds the newest points. Render lays new segments while pair 0 is
 * current, then draws a diffuse and a bump pass. Both read the same segments, so the order of the
 * two calls decides which points a frame shows.
 */
#include "TV3D_UnitTracks.h"

#include "Ice.h"
#include "PL3D_WorldSpaceVertices.h"
#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QR_Camera.h"
#include "QR_CustomShader.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_VertexElements.h"
#include "QR_View.h"
#include "TV3D_UnitTrackEmitter.h"
#include "TV3D_UnitTrackStrip.h"
#include "TV3D_UnitTrackTerrainTable.h"
#include "TV3D_UnitTrackTerrainType.h"
#include "TV3D_UnitTrackType.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace
{
	// The beatdown textures' vertices: world position, colour, one texture
	// pair (24 bytes).
	struct locLineVertex
	{
		f32 myX, myY, myZ;
		u32 myColor;
		f32 myU, myV;
	};
	static_assert(sizeof(locLineVertex) == 24);

	// The ground strips' vertices: position, normal, colour, texture pair
	// (36 bytes, the world-space format 0x59).
	struct locGroundVertex
	{
		f32 myX, myY, myZ;
		f32 myNX, myNY, myNZ;
		u32 myColor;
		f32 myU, myV;
	};
	static_assert(sizeof(locGroundVertex) == 36);

	// The normal pass's vertices: as the ground strip's, with the segment's
	// packed tangent before the texture pair (40 bytes, format 0x79).
	struct locBumpVertex
	{
		f32 myX, myY, myZ;
		f32 myNX, myNY, myNZ;
		u32 myColor;
		u32 myTangent;
		f32 myU, myV;
	};
	static_assert(sizeof(locBumpVertex) == 40);

	constexpr u32 locGroundFormat = 0x59; // position, normal, colour, one texture set
	constexpr u32 locBumpFormat = 0x79; // and a second colour: the tangent
	constexpr u32 locTerrainFlags = 8326; // from the picture, no mips, no level skipping

	u8 locIntensityByte(f32 anIntensity)
	{
		// Cuts off the fraction, then clamps: 0.5 gives 127, 1.0 gives 255, 2.0 stays at 255 and
		// -1.0 becomes 0.
		return u8(std::clamp(s32(anIntensity * 255.0f), 0, 255));
	}

	// The beatdown shader: world x and z straight onto the texture.
	const char* const locBeatdownShaderText = "HLSL(vs_2_0, main)\n"
											  "float4 myBeatDownScaleAndOffset : register(c0);\n"
											  "float4 myHalfOneZero : register(c1);\n"
											  "struct VSINPUT\n"
											  "{\n"
											  "\tfloat3 myPosition : POSITION;\n"
											  "\tfloat4 myColor : COLOR0;\n"
											  "\tfloat2 myUV : TEXCOORD0;\n"
											  "};\n"
											  "struct VSOUT\n"
											  "{\n"
											  "\tfloat4 oPos : POSITION;\n"
											  "\tfloat4 oD0 : COLOR0;\n"
											  "\tfloat2 oT0 : TEXCOORD0;\n"
											  "};\n"
											  "VSOUT main(VSINPUT vsin)\n"
											  "{\n"
											  "\tVSOUT vsout = (VSOUT) 0;\n"
											  "\tvsout.oPos.x = vsin.myPosition.x * myBeatDownScaleAndOffset.x + myBeatDownScaleAndOffset.z;\n"
											  "\tvsout.oPos.y = vsin.myPosition.z * myBeatDownScaleAndOffset.y + myBeatDownScaleAndOffset.w;\n"
											  "\tvsout.oPos.z = myHalfOneZero.x;\n"
											  "\tvsout.oPos.w = myHalfOneZero.y;\n"
											  "\tvsout.oD0 = vsin.myColor;\n"
											  "\tvsout.oT0 = vsin.myUV;\n"
											  "\treturn vsout;\n"
											  "}\n";
	// The elements have to match locLineVertex member for member, since the strip copies vertices
	// as raw bytes: 12 for the position, 4 for the colour and 8 for the texture pair.
	constexpr QR_VertexElement locLineLayout[] = {{0, QR_DXGI_R32G32B32_FLOAT, QR_SEMANTIC_POSITION, 0},
		{0, QR_DXGI_B8G8R8A8_UNORM, QR_SEMANTIC_COLOR, 0}, {0, QR_DXGI_R32G32_FLOAT, QR_SEMANTIC_TEXCOORD, 0},
		{QR_VertexElement::END_STREAM, 0, 0, 0}};

	const char* locRenderFilesText(const char* aName)
	{
		const char* text = Ice::GetMemberValue(TV3D_UnitTracks::ourRenderFiles, aName, Ice::FAIL_SILENT);
		// An empty value counts as missing, so locInstance gets a null surface name and makes no
		// material.
		return text && text[0] ? text : nullptr;
	}

	QR_Texture* locTarget(const char* aName)
	{
		QR_TexturePicture picture;
		picture.myWidth = TV3D_UnitTracks::TEXTURE_SIZE;
		picture.myHeight = TV3D_UnitTracks::TEXTURE_SIZE;
		picture.myParameter = 10000; // the back buffer's format
		return QR_Texture::GetTexture(
			aName, nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_RENDER_TARGET | QR_TEXTURE_EXACT_SIZE, &picture, -1);
	}

	QR_SurfaceInstance* locInstance(const char* aSurface, const char* aTexture)
	{
		if (!aSurface || !QR_Render::ourRenderer)
			return nullptr;
		QR_TextureOverride override;
		(void)QR_TextureOverride::SetTexture(&override, aTexture);
		return QR_Surface::GetSurfaceInstance(aSurface, 1, &override);
	}

	QC_Vector3f locLerp(const QC_Vector3f& anA, const QC_Vector3f& aB, f32 aWeight)
	{
		return anA * (1.0f - aWeight) + aB * aWeight;
	}

	QC_Vector3f locNormalized(const QC_Vector3f& aVector)
	{
		// A zero vector comes back unchanged, so two points on the same spot cause no division by
		// 0.
		const f32 length2 = aVector.Length2();
		return length2 > 0.0f ? aVector * (1.0f / std::sqrt(length2)) : aVector;
	}

	locLineVertex locWhite(const QC_Vector3f& aPoint)
	{
		return {aPoint.x, aPoint.y, aPoint.z, 0xFFFFFFFFu, 0.0f, 0.0f};
	}

	// A white 4 x 4 texture, one reference for the caller.
	QR_Texture* locWhiteTexture()
	{
		u32 pixels[16];
		std::fill(std::begin(pixels), std::end(pixels), 0xFFFFFFFFu);
		QR_TexturePicture picture;
		picture.myWidth = 4;
		picture.myHeight = 4;
		picture.myPixels = pixels;
		return QR_Texture::GetTexture("pl_unit_tracks_white", nullptr, QR_ALPHA_OPAQUE,
			QR_TEXTURE_FROM_PICTURE | QR_TEXTURE_NO_MIPS, &picture, -1);
	}

	char locTextureName[2][32];
	const char* locPairTextureName(s32 aPair, s32 aWhich)
	{
		// Each aWhich has its own static buffer, so both names of a pair can be held at once, but
		// the next call with the same aWhich overwrites the text. Pair 1 gives BeatdownGrass_Tex1
		// and BeatdownGrass_Tex21.
		std::snprintf(locTextureName[aWhich], sizeof(locTextureName[aWhich]),
			aWhich == 0 ? "BeatdownGrass_Tex%d" : "BeatdownGrass_Tex2%d", aPair);
		return locTextureName[aWhich];
	}
}

// At least one pair is kept because Update takes the pair number modulo myPairCount and Init
// starts on pair 0. ourInstance points to the object made last.
TV3D_UnitTracks::TV3D_UnitTracks(s32 aPairCount) : myPairCount(std::clamp(aPairCount, 1, MAX_PAIRS))
{
	ourInstance = this;
}

TV3D_UnitTracks::~TV3D_UnitTracks()
{
	for (QR_VertexShaderEntry*& entry : myPassShaders)
	{
		PL3D_EndWorldSpaceVertices(entry);
		entry = nullptr;
	}
	// The emitters go first; the types' lists then hold dead pointers, which nothing reads before
	// myTypes.clear().
	myEmitters.clear();
	for (std::unique_ptr<TV3D_UnitTrackType>& type : myTypes)
	{
		// TV3D_UnitTrackType does not free its materials itself, so they have to be deleted before
		// the types go.
		delete type->myBumpMaterial;
		delete type->myDiffuseMaterial;
	}
	myTypes.clear();
	FreeTerrainTypes();
	for (QR_SurfaceInstance*& material : myBeatdownMaterials)
	{
		delete material;
		material = nullptr;
	}
	for (auto& pair : myCopyMaterials)
		for (QR_SurfaceInstance*& material : pair)
		{
			delete material;
			material = nullptr;
		}
	for (auto& pair : myTextures)
		for (QR_Texture*& texture : pair)
		{
			if (texture)
				texture->Release();
			texture = nullptr;
		}
	delete myBeatdownShader;
	myBeatdownShader = nullptr;
	if (myTerrainTexture)
		myTerrainTexture->Release();
	myTerrainTexture = nullptr;
	// A newer object may have registered itself since, and its registration has to stay.
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool TV3D_UnitTracks::Init()
{
	myTypes.reserve(8);
	// Running without a renderer counts as success: no texture, shader or material is made, and
	// AddEmitter gives its types null materials. Segments can still be laid.
	if (!QR_Render::ourRenderer)
		return true;
	// The terrain texture, zeroed until the first Render builds it.
	{
		std::vector<u32> zero(size_t(TERRAIN_SIDE) * size_t(TERRAIN_SIDE), 0u);
		QR_TexturePicture picture;
		picture.myWidth = TERRAIN_SIDE;
		picture.myHeight = TERRAIN_SIDE;
		picture.myPixels = zero.data();
		myTerrainTexture = QR_Texture::GetTexture("pl_unit_tracks_data", nullptr, QR_ALPHA_OPAQUE,
			locTerrainFlags | QR_TEXTURE_RECREATE, &picture, -1);
	}
	// The beatdown textures, cleared.
	for (s32 i = 0; i < myPairCount; ++i)
		for (s32 j = 0; j < 2; ++j)
			myTextures[i][j] = locTarget(locPairTextureName(i, j));
	myCurrentTexture = myTextures[0][0];
	// The beatdown shader: one of our own in HLSL on every back end (GL reads
	// the Direct3D 10 form).
	myBeatdownShader = QR_CustomShader::Create();
	// A shader that cannot be built is the one failure Init reports. The pointer is cleared as
	// well, because Update and PrivSetMappingConstants test it before use.
	if (myBeatdownShader && !myBeatdownShader->Init("BeatdownShaderHLSL", locBeatdownShaderText, locLineLayout, 0, false))
	{
		QC_ERROR("TECHTEAM: TV3D_UnitTracks::Init(): the beatdown shader could not be made.");
		delete myBeatdownShader;
		myBeatdownShader = nullptr;
		return false;
	}
	// The beatdown materials: the lines' and, for each texture, the copy
	// that moves its picture at a re-centring.
	const char* blend = locRenderFilesText("myAlphaBlendColorTexSurface");
	// The lines are drawn in their vertex colour: the materials show a white
	// texture of ours (the data's "surfaces/dummy" is black).
	for (QR_SurfaceInstance*& material : myBeatdownMaterials)
	{
		material = locInstance(blend, "surfaces/dummy");
		// SetTexture takes over the reference it is handed when it succeeds; on false the
		// reference is still ours and has to be released. The render targets and the terrain
		// texture follow the same pattern, with an AddRef first because the module keeps its own
		// reference too.
		if (QR_Texture* white = material ? locWhiteTexture() : nullptr)
			if (!material->SetTexture(0, white))
				white->Release();
	}
	for (s32 i = 0; i < myPairCount; ++i)
		for (s32 j = 0; j < 2; ++j)
		{
			// The render target itself (a reference of the material's own) as
			// the copy's first texture.
			QR_SurfaceInstance* copy = myTextures[i][j] ? locInstance(blend, "surfaces/dummy") : nullptr;
			if (copy)
			{
				myTextures[i][j]->AddRef();
				if (!copy->SetTexture(0, myTextures[i][j]))
					myTextures[i][j]->Release();
			}
			myCopyMaterials[i][j] = copy;
		}
	return true;
}

void TV3D_UnitTracks::PrivMakeMaterials(TV3D_UnitTrackType& aType) const
{
	aType.myBumpMaterial = locInstance(locRenderFilesText("myUnitTracksBumpSurface"), aType.myName);
	aType.myDiffuseMaterial = locInstance(locRenderFilesText("myUnitTracksDiffuseSurface"), aType.myName);
	// Both read the terrain texture in their second slot (a reference each).
	for (QR_SurfaceInstance* material : {aType.myBumpMaterial, aType.myDiffuseMaterial})
		if (material && myTerrainTexture)
		{
			myTerrainTexture->AddRef();
			if (!material->SetTexture(1, myTerrainTexture))
				myTerrainTexture->Release();
		}
}

bool TV3D_UnitTracks::BuildTerrainTexels(s32 aWidth, s32 aHeight, std::vector<u32>& aTexelsOut)
{
	// The map counts grid points and the texture counts cells, one fewer each way, so only a map
	// of TERRAIN_SIDE + 1 points a side fits. For other sizes aTexelsOut is left untouched.
	if (aWidth - 1 != TERRAIN_SIDE || aHeight - 1 != TERRAIN_SIDE)
		return false;
	aTexelsOut.assign(size_t(TERRAIN_SIDE) * size_t(TERRAIN_SIDE), 0u);
	for (s32 j = 0; j < TERRAIN_SIDE; ++j)
		for (s32 i = 0; i < TERRAIN_SIDE; ++i)
		{
			// A cell takes the type found at its low corner: texel (i, j) asks at x = TERRAIN_CELL
			// * i and z = TERRAIN_CELL * j. The height plays no part in the lookup.
			const TV3D_UnitTrackTerrainType& type
				= GetTerrainType(QC_Vector3f(TERRAIN_CELL * f32(i), 0.0f, TERRAIN_CELL * f32(j)));
			const u32 bump = locIntensityByte(type.myBumpIntensity);
			const u32 diffuse = locIntensityByte(type.myDiffuseIntensity);
			// Bump goes into the lowest byte and again into the highest, diffuse into the second,
			// and the third stays 0. Bump 1.0 with diffuse 0.5 gives 0xFF007FFF.
			aTexelsOut[size_t(j) * size_t(TERRAIN_SIDE) + size_t(i)] = bump | (diffuse << 8) | (bump << 24);
		}
	return true;
}

void TV3D_UnitTracks::BuildTerrainTexture()
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	std::vector<u32> texels;
	if (!map || !myTerrainTexture || !BuildTerrainTexels(map->GetWidth(), map->GetHeight(), texels))
		return;
	QR_TexturePicture picture;
	picture.myWidth = TERRAIN_SIDE;
	picture.myHeight = TERRAIN_SIDE;
	picture.myPixels = texels.data();
	// The texels are worked out before the lock is taken, so the device is held only for the
	// upload.
	QR_Render::EnterDeviceLock();
	if (!myTerrainTexture->UpdateFromImage(&picture))
		QC_ERROR("TECHTEAM: TV3D_UnitTracks::BuildTerrainTexture(): pl_unit_tracks_data could not be filled.");
	QR_Render::LeaveDeviceLock();
}

TV3D_UnitTrackEmitter* TV3D_UnitTracks::AddEmitter(
	const QR_MainObject* aModel, f32 aWidth, const char* aTexture, bool aKeepHeadFlag, s32 aCapacity)
{
	const char* name = aTexture ? aTexture : "";
	TV3D_UnitTrackType* type = nullptr;
	// Names match without regard to case, so two spellings of one texture share a type and its
	// materials. A null name is treated as an empty one.
	for (std::unique_ptr<TV3D_UnitTrackType>& candidate : myTypes)
		if (strcasecmp(candidate->myName, name) == 0)
			type = candidate.get();
	if (!type)
	{
		auto made = std::make_unique<TV3D_UnitTrackType>();
		std::snprintf(made->myName, sizeof(made->myName), "%s", name);
		(void)made->myEmitters.Init(64, 64);
		// The materials are made from myName, so the name has to be filled in first.
		PrivMakeMaterials(*made);
		type = made.get();
		myTypes.push_back(std::move(made));
	}
	// The vectors hold unique_ptrs, so the raw pointers returned here and kept in the type's list
	// stay valid when a vector grows or RemoveEmitter reorders it. The module stays the owner.
	myEmitters.push_back(std::make_unique<TV3D_UnitTrackEmitter>(aModel, aWidth, type, aKeepHeadFlag, aCapacity));
	(void)type->myEmitters.Add(myEmitters.back().get());
	return myEmitters.back().get();
}

void TV3D_UnitTracks::RemoveEmitter(TV3D_UnitTrackEmitter* anEmitter)
{
	// The pointer is looked up by address before it is read, so null or an emitter the module does
	// not hold is ignored.
	auto owned = std::find_if(myEmitters.begin(), myEmitters.end(),
		[anEmitter](const std::unique_ptr<TV3D_UnitTrackEmitter>& anOwned) { return anOwned.get() == anEmitter; });
	if (owned == myEmitters.end())
		return;
	if (TV3D_UnitTrackType* type = anEmitter->myType)
	{
		// The type's list has to lose the pointer before the emitter is freed, as DrawLines and
		// PrivDrawPass walk it. The last entry fills the gap: removing B from A, B, C, D leaves A,
		// D, C. The owning vector is closed the same way, so neither keeps its order.
		QC_GrowingArray<TV3D_UnitTrackEmitter*>& list = type->myEmitters;
		for (s32 i = 0; i < list.Count(); ++i)
			if (list[i] == anEmitter)
			{
				list[i] = list[list.Count() - 1];
				(void)list.SetSize(list.Count() - 1);
				break;
			}
	}
	*owned = std::move(myEmitters.back());
	myEmitters.pop_back();
}

void TV3D_UnitTracks::SetCentre(s32 aPair, const f32 aCentre[3])
{
	if (aPair < 0 || aPair >= myPairCount)
		return;
	for (s32 k = 0; k < 3; ++k)
		myCentres[aPair][k] = aCentre[k];
}

// Maps each component from -1..1 to a byte 0..254, with x in blue, y in green, z in red and alpha
// full. (1, 0, 0) gives 0xFF7F7FFE; a zero vector gives the neutral 0xFF7F7F7F.
u32 TV3D_UnitTracks::PackDirection(const QC_Vector3f& aVector)
{
	const QC_Vector3f v = locNormalized(aVector);
	const u32 r = u32(s32((v.z + 1.0f) * 127.0f)) & 0xFFu;
	const u32 g = u32(s32((v.y + 1.0f) * 127.0f)) & 0xFFu;
	const u32 b = u32(s32((v.x + 1.0f) * 127.0f)) & 0xFFu;
	return 0xFF000000u | (r << 16) | (g << 8) | b;
}

const TV3D_UnitTrackTerrainType& TV3D_UnitTracks::GetTerrainType(const QC_Vector3f& aPosition)
{
	const TV3D_UnitTrackTerrainTable& table = TV3D_UnitTrackTerrainTable::GetInstance(ourRenderFiles);
	if (!ourMaterialAtHook)
		return table.GetDefault();
	// The hook turns world x and z into a material hash, and a hash the table does not know ends
	// at the default type. The reference returned lasts until the table is loaded again or freed.
	return table.Find(ourMaterialAtHook(aPosition.x, aPosition.z));
}

void TV3D_UnitTracks::FreeTerrainTypes()
{
	TV3D_UnitTrackTerrainTable::Destroy();
}

// Without a map the ground is flat at height 0 with its normal straight up. With one, the deformed
// heights are used when they exist and the plain height map otherwise.
f32 TV3D_UnitTracks::GetGroundHeight(f32 anX, f32 aZ, QC_Vector3f* aNormalOut)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (!map)
	{
		if (aNormalOut)
			aNormalOut->Set(0.0f, 1.0f, 0.0f);
		return 0.0f;
	}
	const u16* grid = map->GetDeformedHeightMap() ? map->GetDeformedHeightMap() : map->GetHeightMap();
	return map->GetYAndNormal(grid, anX, aZ, aNormalOut, true, true);
}

// Rounds the camera down to a grid of 8 units, also below 0: 13 gives 8 and -3 gives -8. From a
// centre already on that grid, a move is a multiple of 8, which lets Recentre shift the picture by
// whole units. aNewCentreOut is written only when the result is true.
bool TV3D_UnitTracks::SnapCentre(const f32 aCentre[3], const f32 aCamera[3], f32 aNewCentreOut[3])
{
	const f32 x = std::floor(aCamera[0] / 8.0f) * 8.0f;
	const f32 z = std::floor(aCamera[2] / 8.0f) * 8.0f;
	if (std::fabs(x - aCentre[0]) <= 4.0f && std::fabs(z - aCentre[2]) <= 4.0f)
		return false;
	aNewCentreOut[0] = x;
	// The height is the camera's own, not snapped, and stays as it is until the next re-centring;
	// IsLineVisible measures its distance against it.
	aNewCentreOut[1] = aCamera[1];
	aNewCentreOut[2] = z;
	return true;
}

bool TV3D_UnitTracks::IsLineVisible(const TV3D_UnitTrackEmitter& anEmitter, const f32 aCentre[3])
{
	const s32 count = anEmitter.GetCount();
	// DrawLines depends on this limit: with three segments or more its loop runs at least twice,
	// so the end cap has a previous point to take its direction from.
	if (count <= 2)
		return false;
	const QC_Vector3f mean = (anEmitter.GetSegment(0).myLeft + anEmitter.GetSegment(count - 1).myRight
								 + anEmitter.GetSegment(count / 2).myLeft)
		* (1.0f / 3.0f);
	const f32 dx = mean.x - aCentre[0];
	const f32 dy = mean.y - aCentre[1];
	const f32 dz = mean.z - aCentre[2];
	return dx * dx + dy * dy + dz * dz <= LINE_RADIUS * LINE_RADIUS;
}

void TV3D_UnitTracks::PrivSetMappingConstants() const
{
	if (!myBeatdownShader)
		return;
	// The Direct3D 10 half-texel offsets, which the GL back end shares.
	const f32* centre = GetCentre();
	// The shader places x at (x - centre x + 0.5) * TEXTURE_SCALE and z at (z - centre z - 0.5) *
	// TEXTURE_SCALE. The fifth and sixth values are the constant depth and w it writes.
	const f32 constants[8] = {TEXTURE_SCALE, TEXTURE_SCALE, (0.5f - centre[0]) * TEXTURE_SCALE,
		(-centre[2] - 0.5f) * TEXTURE_SCALE, 0.5f, 1.0f, 0.0f, 0.0f};
	myBeatdownShader->SetConstants(0, 2, constants);
}

// Gathers the lines of all types into one strip, which is drawn at the latest when it goes out of
// scope on return. The caller therefore has to set target, shader constants and material
// beforehand.
void TV3D_UnitTracks::DrawLines(bool aHeadsOnly)
{
	if (!QR_Render::ourRenderer)
		return;
	TV3D_UnitTrackStrip strip(s32(sizeof(locLineVertex)));
	const f32* centre = GetCentre();
	for (const std::unique_ptr<TV3D_UnitTrackType>& type : myTypes)
		for (TV3D_UnitTrackEmitter* emitter : type->myEmitters)
		{
			if (!emitter->IsActive() || !IsLineVisible(*emitter, centre))
				continue;
			// The points from the oldest up to the one before the head (with
			// heads only, the three newest of them), each as its two edges
			// drawn 15 % narrower.
			const s32 count = emitter->GetCount();
			// Age 0, the head, is left out because it still moves with the model. With 10 segments
			// a full pass runs from age 9 down to 1 and a heads pass from 3 to 1; with 3 segments
			// both run from 2 to 1.
			const s32 oldest = aHeadsOnly ? std::min(3, count - 1) : count - 1;
			QC_Vector3f a, b, previousA, previousB;
			for (s32 age = oldest; age >= 1; --age)
			{
				const TV3D_UnitTrackSegment& segment = emitter->GetSegment(age);
				previousA = a;
				previousB = b;
				// Each edge moves in by 15 % of the width, so a track from 0 to 2 is drawn from
				// 0.3 to 1.7.
				a = locLerp(segment.myLeft, segment.myRight, 0.15f);
				b = locLerp(segment.myRight, segment.myLeft, 0.15f);
				const locLineVertex first = locWhite(a);
				const locLineVertex second = locWhite(b);
				// The first vertex of a line is written twice, and so is the last one of its cap,
				// so the triangles that join one line to the next have no area and do not show.
				if (age == oldest && !strip.Add(&first))
					return;
				if (!strip.AddPair(&first, &second))
					return;
			}
			// The end cap: both edges 3 units further on.
			const QC_Vector3f capA = a + locNormalized(a - previousA) * 3.0f;
			const QC_Vector3f capB = b + locNormalized(b - previousB) * 3.0f;
			const locLineVertex first = locWhite(capA);
			const locLineVertex second = locWhite(capB);
			if (!strip.AddPair(&first, &second) || !strip.Add(&second))
				return;
		}
}

// Expects the new centre to be stored and the shader active already. The shift is how far the
// centre has moved since the old picture was drawn.
void TV3D_UnitTracks::Recentre(s32 aShiftX, s32 aShiftZ)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer)
		return;
	// 1. The alternate target becomes the current one, cleared.
	std::swap(myTextures[myCurrentPair][0], myTextures[myCurrentPair][1]);
	// The copy materials swap along with the textures, so that slot 1 of both still means the old
	// picture. Swapping only the textures would make the copy read the target it is drawn into.
	std::swap(myCopyMaterials[myCurrentPair][0], myCopyMaterials[myCurrentPair][1]);
	myCurrentTexture = myTextures[myCurrentPair][0];
	if (!myCurrentTexture || !renderer->SetRenderTarget(myCurrentTexture, false, false))
		return;
	renderer->SetViewport(0, 0, TEXTURE_SIZE, TEXTURE_SIZE, 0.0f, 1.0f);
	const s32 rect[4] = {0, 0, TEXTURE_SIZE, TEXTURE_SIZE};
	renderer->Clear(rect, QR_CLEAR_COLOR, 0, 1.0f, 0);
	// 2. The old picture, placed where it lay in the world: through the
	// beatdown shader with the new centre it lands moved by the whole units
	// the centre moved.
	PrivSetMappingConstants();
	QR_SurfaceInstance* copy = myCopyMaterials[myCurrentPair][1];
	// A shift of TEXTURE_SIZE or more leaves nothing of the old picture inside the new one. Update
	// passes exactly that for a pair's first frame, which skips the copy.
	const bool overlapFlag = std::abs(aShiftX) < TEXTURE_SIZE && std::abs(aShiftZ) < TEXTURE_SIZE;
	if (myBeatdownShader && copy && overlapFlag)
	{
		const f32* centre = GetCentre();
		// On the old texture's texel edges (the mapping's half-texel offset),
		// so each texel lands on one pixel whole.
		const f32 left = centre[0] - f32(aShiftX) - 128.0f - 0.5f;
		// The mapping cancels the half units: left lands at (-128 - aShiftX) * TEXTURE_SCALE and
		// top at (128 - aShiftZ) * TEXTURE_SCALE. When the centre moves by 8 in x, the old picture
		// is drawn 8 units further left.
		const f32 top = centre[2] - f32(aShiftZ) + 128.0f + 0.5f;
		const f32 size = f32(TEXTURE_SIZE);
		const locLineVertex quad[4] = {{left, 0.5f, top, 0xFFFFFFFFu, 0.0f, 0.0f},
			{left + size, 0.5f, top, 0xFFFFFFFFu, 1.0f, 0.0f}, {left, 0.5f, top - size, 0xFFFFFFFFu, 0.0f, 1.0f},
			{left + size, 0.5f, top - size, 0xFFFFFFFFu, 1.0f, 1.0f}};
		renderer->SetObjectConstants(copy, 0xFF000000u, -1.0f, -1);
		// This strip is drawn as it goes out of scope at the end of the block, which has to happen
		// before the lines' material is set below.
		TV3D_UnitTrackStrip strip(s32(sizeof(locLineVertex)));
		if (strip.AddPair(&quad[0], &quad[1]))
			(void)strip.AddPair(&quad[2], &quad[3]);
	}
	// 3. Every line in full.
	if (myBeatdownMaterials[0])
		renderer->SetObjectConstants(myBeatdownMaterials[0], 0xFF000000u, -1.0f, -1);
	DrawLines(false);
}

void TV3D_UnitTracks::Update()
{
	QR_Render* renderer = QR_Render::ourRenderer;
	QR_View* view = QR_View::ourCurrentView;
	if (!renderer || !view)
		return;
	// 1.
	myCurrentPair = (myCurrentPair + 1) % myPairCount;
	// One pair is served per call, so with two pairs each is brought up to date every second call.
	myCurrentTexture = myTextures[myCurrentPair][0];
	if (!myCurrentTexture || !myBeatdownShader)
		return;
	// Remembered before Recentre or the lines pass sets a target of its own, so that it can be put
	// back at the end.
	QR_Texture* previousTarget = renderer->myRenderTarget;
	myBeatdownShader->Activate();
	QR_RenderStates states;
	states.myCullMode = QR_CULL_NONE;
	states.myDepthTestFlag = false;
	states.myDepthWriteFlag = false;
	(void)renderer->SetRenderStates(states, QR_RENDERSTATES_CULL | QR_RENDERSTATES_DEPTH);
	// 2.
	const f32* camera = view->myCamera.myWorldMatrix.m[3];
	f32 centre[3];
	// A pair's first frame starts from a cleared texture with every line.
	if (!myStartedFlags[myCurrentPair])
	{
		myStartedFlags[myCurrentPair] = true;
		const f32 snapped[3] = {std::floor(camera[0] / 8.0f) * 8.0f, camera[1], std::floor(camera[2] / 8.0f) * 8.0f};
		SetCentre(myCurrentPair, snapped);
		Recentre(TEXTURE_SIZE, TEXTURE_SIZE);
	}
	else if (SnapCentre(myCentres[myCurrentPair], camera, centre))
	{
		// The shifts have to be taken before SetCentre overwrites the old centre.
		const f32 shiftX = centre[0] - myCentres[myCurrentPair][0];
		const f32 shiftZ = centre[2] - myCentres[myCurrentPair][2];
		SetCentre(myCurrentPair, centre);
		const f32 limit = f32(TEXTURE_SIZE);
		// The clamp limits a long camera jump to TEXTURE_SIZE, the value at which Recentre drops
		// the copy, and keeps the conversion to s32 in range.
		Recentre(s32(std::clamp(shiftX, -limit, limit)), s32(std::clamp(shiftZ, -limit, limit)));
	}
	// 3. - 5.
	if (renderer->SetRenderTarget(myCurrentTexture, false, false))
	{
		renderer->SetViewport(0, 0, TEXTURE_SIZE, TEXTURE_SIZE, 0.0f, 1.0f);
		// Nothing is cleared here: older points stay in the texture from earlier calls and the
		// newest are drawn over them. The constants are set again each time because each pair has
		// its own centre.
		PrivSetMappingConstants();
		if (myBeatdownMaterials[0])
			renderer->SetObjectConstants(myBeatdownMaterials[0], 0xFF000000u, -1.0f, -1);
		DrawLines(true);
	}
	myBeatdownShader->Deactivate();
	// The world's scene target again (the back buffer when it has none).
	(void)renderer->SetRenderTarget(previousTarget, true, false);
	(void)renderer->SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_CULL | QR_RENDERSTATES_DEPTH);
	view->Activate();
}

void TV3D_UnitTracks::Render(f32 aFadeDistance)
{
	// Laying follows the beatdown map's pair 0.
	if (myCurrentPair == 0)
		for (std::unique_ptr<TV3D_UnitTrackEmitter>& emitter : myEmitters)
			if (emitter->IsActive())
				emitter->Lay();
	// Laying comes before this test, so tracks go on growing without a renderer or a view.
	QR_View* view = QR_View::ourCurrentView;
	if (!QR_Render::ourRenderer || !view)
		return;
	// 1. The planes out by near / 1500, restored at the end.
	const QR_Camera camera = view->myCamera;
	// A near plane of 3 gives a push of 0.002. With the usual perspective depth this makes the
	// tracks slightly nearer than the ground they lie on, so they pass the depth test against it.
	const f32 push = camera.myNearPlane / 1500.0f;
	view->myCamera.SetNearFar(camera.myNearPlane + push, camera.myFarPlane + push);
	// 2. - 4.
	if (myTerrainDirtyFlag)
	{
		BuildTerrainTexture();
		// The flag drops whatever BuildTerrainTexture managed to do, so later changes to the
		// ground materials show only after it is set again.
		myTerrainDirtyFlag = false;
	}
	PrivDrawPass(aFadeDistance, false);
	PrivDrawPass(aFadeDistance, true);
	view->myCamera = camera;
}

void TV3D_UnitTracks::PrivDrawPass(f32 aFadeDistance, bool aBumpFlag)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	const QR_View* view = QR_View::ourCurrentView;
	const f32* camera = view->myCamera.myWorldMatrix.m[3];
	QR_VertexShaderEntry* entry = nullptr;
	for (const std::unique_ptr<TV3D_UnitTrackType>& type : myTypes)
	{
		QR_SurfaceInstance* material = aBumpFlag ? type->myBumpMaterial : type->myDiffuseMaterial;
		if (!material)
			continue;
		// The shader and states are set up at the first type that has a material, so a pass
		// without one leaves the renderer's states alone.
		if (!entry)
		{
			entry = PL3D_BeginWorldSpaceVertices(myPassShaders[aBumpFlag ? 1 : 0],
				aBumpFlag ? locBumpFormat : locGroundFormat, TERRAIN_CELL * f32(TERRAIN_SIDE));
			QR_RenderStates states;
			states.myDepthWriteFlag = false;
			states.myCullMode = QR_CULL_NONE;
			(void)renderer->SetRenderStates(states, QR_RENDERSTATES_CULL | QR_RENDERSTATES_DEPTH);
		}
		renderer->SetObjectConstants(material, 0xFFFFFFFFu, -1.0f, -1);
		// The strip lives for one turn of the loop and is drawn at its end, before the next type's
		// material replaces this one.
		TV3D_UnitTrackStrip strip(s32(aBumpFlag ? sizeof(locBumpVertex) : sizeof(locGroundVertex)));
		for (TV3D_UnitTrackEmitter* emitter : type->myEmitters)
		{
			const s32 count = emitter->GetCount();
			if (!emitter->IsActive() || count < 2)
				continue;
			// The bounding sphere, culled and faded by its distance.
			const QC_Vector3f newest = emitter->GetSegment(0).myLeft;
			// Three points stand for the whole track. The radius reaches only from the centre to
			// the head, so the cull test doubles it to allow for a track that curves further out.
			const QC_Vector3f centre
				= (newest + emitter->GetSegment(count - 1).myRight + emitter->GetSegment(count / 2).myLeft) * (1.0f / 3.0f);
			const f32 radius = (newest - centre).Length();
			const QC_Matrix44& m = view->myCullViewProjection;
			f32 clip[4];
			for (s32 k = 0; k < 4; ++k)
				clip[k] = centre.x * m.m[0][k] + centre.y * m.m[1][k] + centre.z * m.m[2][k] + m.m[3][k];
			const f32 distance = (centre - QC_Vector3f(camera[0], camera[1], camera[2])).Length();
			if (view->myCamera.IsSphereCulled(clip, radius * 2.0f) || distance >= aFadeDistance)
				continue;
			// Full strength up to 80 % of aFadeDistance, then linear down to 0: with 100, a
			// distance of 70 gives 1 and 90 gives 0.5. The test above has dropped distances at or
			// beyond the limit, so the divisor is above 0 here.
			const f32 fade = std::min((aFadeDistance - distance) / aFadeDistance * 5.0f, 1.0f);
			// False means no lock could be had. The rest of this type is given up, and the next
			// type tries again with its own strip.
			if (!(aBumpFlag ? AppendBumpStrip(strip, *emitter, fade) : AppendGroundStrip(strip, *emitter, fade)))
				break;
		}
	}
	if (entry)
		(void)renderer->SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_CULL | QR_RENDERSTATES_DEPTH);
}

namespace
{
	// An emitter's strip, from the oldest segment (k = 0) up to the one
	// before the head: faded in over the oldest, out over the newest (unless
	// the head is kept), a break segment invisible; then the closing pair at
	// the head, transparent. aVertex makes a vertex (point, normal, colour,
	// u, v, segment).
	template <typename Vertex, typename MakeVertex>
	bool locAppendStrip(TV3D_UnitTrackStrip& aStrip, const TV3D_UnitTrackEmitter& anEmitter, f32 aFade, MakeVertex aVertex)
	{
		const s32 count = anEmitter.GetCount();
		if (count < 2)
			return true;
		// The part of a full step the head has moved, from 0 to 1: 0.75 units give 0.5.
		const f32 head = anEmitter.myMoved <= TV3D_UnitTrackEmitter::SEGMENT_LENGTH
			? anEmitter.myMoved / TV3D_UnitTrackEmitter::SEGMENT_LENGTH
			: 0.0f;
		for (s32 k = 0; k + 1 < count; ++k)
		{
			const TV3D_UnitTrackSegment& segment = anEmitter.GetSegment(count - 1 - k);
			f32 alpha = segment.myBreakFlag ? 0.0f : 255.0f * segment.myCrudAmount * aFade;
			// k is below myFadeInLength here, so the divisor is at least 1. With a length of 20
			// the oldest point is invisible, k = 5 has a quarter of its alpha and k = 20 all of
			// it.
			if (k < anEmitter.myFadeInLength)
				alpha *= f32(k) / f32(anEmitter.myFadeInLength);
			// Only the two points before the head fade out: k = count - 2 gets head / 2 and k =
			// count - 3 gets (1 + head) / 2. As head goes from 0 to 1 they rise from 0 to 0.5 and
			// from 0.5 to 1, so a point that moves one place back when a segment is laid carries
			// on without a jump.
			if (!anEmitter.myKeepHeadFlag && k >= count - 3)
				alpha *= (f32(count - k - 2) + head) / 2.0f;
			// Alpha is limited to a byte only after all the fades. The colour goes in as red,
			// green and blue from bit 16 down: 1.0, 0.5 and 0 give 0xFF7F00.
			u32 color = u32(std::clamp(alpha, 0.0f, 255.0f)) << 24;
			for (s32 c = 0; c < 3; ++c)
				color |= u32(std::clamp(segment.myCrudColor[c] * 255.0f, 0.0f, 255.0f)) << (16 - 8 * c);
			// One unit of v spans four segments, which is 6 world units of track.
			const f32 v = anEmitter.myTextureOffset + 0.25f * f32(k);
			const Vertex left = aVertex(segment.myLeft, segment.myLeftNormal, color, 0.0f, v, segment);
			const Vertex right = aVertex(segment.myRight, segment.myRightNormal, color, 1.0f, v, segment);
			if ((k == 0 && !aStrip.Add(&left)) || !aStrip.AddPair(&left, &right))
				return false;
		}
		const TV3D_UnitTrackSegment& last = anEmitter.GetSegment(0);
		// v runs on from the last full point by the head's part of a step, so the texture does not
		// stretch as the head moves. With 10 segments and myMoved at 0.75 it is 0.25 * 8.5 = 2.125
		// past the offset.
		const f32 v = anEmitter.myTextureOffset
			+ 0.25f * (f32(count - 2) + anEmitter.myMoved / TV3D_UnitTrackEmitter::SEGMENT_LENGTH);
		const Vertex left = aVertex(last.myLeft, last.myLeftNormal, 0, 0.0f, v, last);
		const Vertex right = aVertex(last.myRight, last.myRightNormal, 0, 1.0f, v, last);
		// The doubled last vertex meets the doubled first one of the next emitter, which hides the
		// join.
		return aStrip.AddPair(&left, &right) && aStrip.Add(&right);
	}
}

// aStrip has to be made with the stride of locGroundVertex, because the strip copies its own
// stride's worth of bytes from each vertex it is given.
bool TV3D_UnitTracks::AppendGroundStrip(TV3D_UnitTrackStrip& aStrip, const TV3D_UnitTrackEmitter& anEmitter, f32 aFade)
{
	return locAppendStrip<locGroundVertex>(aStrip, anEmitter, aFade,
		[](const QC_Vector3f& aPoint, const QC_Vector3f& aNormal, u32 aColor, f32 aU, f32 aV, const TV3D_UnitTrackSegment&) {
			return locGroundVertex{aPoint.x, aPoint.y, aPoint.z, aNormal.x, aNormal.y, aNormal.z, aColor, aU, aV};
		});
}

// Shares the walk, fades and texture coordinates with the ground strip, so the two passes cover
// the same shape. Here the stride has to be that of locBumpVertex.
bool TV3D_UnitTracks::AppendBumpStrip(TV3D_UnitTrackStrip& aStrip, const TV3D_UnitTrackEmitter& anEmitter, f32 aFade)
{
	return locAppendStrip<locBumpVertex>(aStrip, anEmitter, aFade,
		[](const QC_Vector3f& aPoint, const QC_Vector3f& aNormal, u32 aColor, f32 aU, f32 aV,
			const TV3D_UnitTrackSegment& aSegment) {
			return locBumpVertex{aPoint.x, aPoint.y, aPoint.z, aNormal.x, aNormal.y, aNormal.z, aColor, aSegment.myTangent, aU, aV};
		});
}
