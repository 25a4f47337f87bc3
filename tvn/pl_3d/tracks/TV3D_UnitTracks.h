// TV3D_UnitTracks: the world's unit tracks. It owns the track types (one per
// track texture) and every unit's emitter (AddEmitter, from the world's unit
// creation), draws the tracks on the ground in the world's "Render tracks"
// pass (Render: lays each active emitter, then one strip per emitter, faded
// with distance), and keeps the beatdown textures: pairs of 256 x 256 render
// targets, one texel per world unit, that follow the camera and into which
// the newest segments of every track are drawn each frame (Update: one pair a
// frame; Recentre moves the old marks by the whole units the centre moved and
// draws every track in full). The tracks' terrain texture
// "pl_unit_tracks_data" (one texel per height-map cell: the bump and diffuse
// intensity of the ground under it) is built at the first Render; both track
// materials read it over the map's world coordinates. One at a time
// (ourInstance), main thread.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <memory>
#include <vector>

class Ice;
class QR_CustomShader;
class QR_MainObject;
class QR_SurfaceInstance;
class QR_Texture;
class TV3D_UnitTrackEmitter;
class TV3D_UnitTrackStrip;
struct TV3D_UnitTrackTerrainType;
struct TV3D_UnitTrackType;
struct QR_VertexShaderEntry;

class TV3D_UnitTracks
{
public:
	static constexpr s32 MAX_PAIRS = 4;
	static constexpr s32 TEXTURE_SIZE = 256;
	static constexpr f32 TEXTURE_SCALE = 1.0f / 128.0f;
	// A beatdown line is drawn while the mean of three of its points lies
	// within this distance of the texture's centre.
	static constexpr f32 LINE_RADIUS = 180.0f;
	// The terrain texture: one texel per height-map cell of 3 units.
	static constexpr s32 TERRAIN_SIDE = 512;
	static constexpr f32 TERRAIN_CELL = 3.0f;

	// aPairCount (the tracks quality) is clamped to 1..MAX_PAIRS.
	explicit TV3D_UnitTracks(s32 aPairCount);
	~TV3D_UnitTracks();
	TV3D_UnitTracks(const TV3D_UnitTracks&) = delete;
	TV3D_UnitTracks& operator=(const TV3D_UnitTracks&) = delete;

	// The beatdown textures, the beatdown shader and the materials; without a
	// renderer nothing is made and the tracks are only laid. False when a
	// renderer is there but the beatdown shader cannot be made (logged).
	[[nodiscard]] bool Init();

	// The emitter of a unit with a track texture and a positive width; the
	// type is found by name (case ignored) or made.
	TV3D_UnitTrackEmitter* AddEmitter(const QR_MainObject* aModel, f32 aWidth, const char* aTexture, bool aKeepHeadFlag,
		s32 aCapacity);
	// Deletes an emitter (its representation goes, and the model it reads
	// with it), taking it out of its type's list; nothing for one not ours.
	void RemoveEmitter(TV3D_UnitTrackEmitter* anEmitter);

	// The "Render tracks" pass: lays the active emitters (in frames of pair
	// 0) and draws them within aFadeDistance of the camera, fading over its
	// last fifth: the colour pass with the diffuse materials, then the normal
	// pass with the bump materials (packed tangents in the vertices). The
	// camera's near and far planes move out by near / 1500 for the pass. The
	// first one builds the terrain texture.
	void Render(f32 aFadeDistance);
	// The terrain texels of a map of aWidth x aHeight height samples: for
	// cell (i, j) the terrain type at (3i, 3j), as bytes (bump, diffuse, 0,
	// bump) x 255, each clamped to 0..255; row j, column i. False (nothing
	// written) unless the cells fill TERRAIN_SIDE x TERRAIN_SIDE.
	static bool BuildTerrainTexels(s32 aWidth, s32 aHeight, std::vector<u32>& aTexelsOut);
	// Builds the terrain texels of the current map into "pl_unit_tracks_data"
	// (the map's size must fit, else the texture stays as it was).
	void BuildTerrainTexture();
	// The beatdown map, once per frame: the next pair, re-centred when the
	// camera left its lattice point, then the newest segments drawn into it.
	void Update();
	// Moves the current texture's content by (aShiftX, aShiftZ) whole units
	// (a shift of a whole texture or more leaves it cleared) and draws every
	// line into it.
	void Recentre(s32 aShiftX, s32 aShiftZ);
	// Every line's strip into the current render target (heads only: the
	// three newest segments). Lines of two segments or fewer and lines whose
	// mean point lies beyond LINE_RADIUS of the current centre are skipped.
	void DrawLines(bool aHeadsOnly);

	// The current pair's centre for a camera at (anX, aZ): the camera snapped
	// down to the 8-unit lattice when that lies more than 4 units from aCentre
	// in x or z. False (nothing changes) otherwise.
	static bool SnapCentre(const f32 aCentre[3], const f32 aCamera[3], f32 aNewCentreOut[3]);
	// Whether the line of anEmitter is drawn into a texture centred on aCentre.
	static bool IsLineVisible(const TV3D_UnitTrackEmitter& anEmitter, const f32 aCentre[3]);
	// The unit vector of aVector as ARGB: alpha 255, red from z, green from
	// y, blue from x, each trunc((c + 1) x 127). A zero vector stays zero.
	static u32 PackDirection(const QC_Vector3f& aVector);
	// The terrain type of the ground material under (x, z), or the default.
	static const TV3D_UnitTrackTerrainType& GetTerrainType(const QC_Vector3f& aPosition);
	static void FreeTerrainTypes();
	// The ground strip of anEmitter (36-byte vertices: position, normal,
	// colour, texture pair) faded by aFade; false when no lock could be had.
	static bool AppendGroundStrip(TV3D_UnitTrackStrip& aStrip, const TV3D_UnitTrackEmitter& anEmitter, f32 aFade);
	// The same strip for the normal pass: 40-byte vertices (position,
	// normal, colour, the segment's packed tangent, texture pair).
	static bool AppendBumpStrip(TV3D_UnitTrackStrip& aStrip, const TV3D_UnitTrackEmitter& anEmitter, f32 aFade);
	// The ground height under (x, z) with the normal there: the map's current
	// height grid with ground objects, raised to the water level (0 and up
	// without a map).
	static f32 GetGroundHeight(f32 anX, f32 aZ, QC_Vector3f* aNormalOut);

	const std::vector<std::unique_ptr<TV3D_UnitTrackType>>& GetTypes() const { return myTypes; }
	s32 GetPairCount() const { return myPairCount; }
	s32 GetCurrentPair() const { return myCurrentPair; }
	const f32* GetCentre() const { return myCentres[myCurrentPair]; }
	void SetCentre(s32 aPair, const f32 aCentre[3]);
	QR_Texture* GetCurrentTexture() const { return myCurrentTexture; }
	QR_Texture* GetTerrainTexture() const { return myTerrainTexture; }
	bool IsTerrainTextureDirty() const { return myTerrainDirtyFlag; }

	static inline TV3D_UnitTracks* ourInstance = nullptr;
	// The engine set-up data (the renderer owner's render files): names the
	// terrain file and the track and beatdown surfaces.
	static inline const Ice* ourRenderFiles = nullptr;
	// The ground material (QC_HashString of its name) under (x, z); installed
	// by the game's ground, null: the default type everywhere.
	static inline u32 (*ourMaterialAtHook)(f32 anX, f32 aZ) = nullptr;

private:
	void PrivMakeMaterials(TV3D_UnitTrackType& aType) const;
	void PrivSetMappingConstants() const;
	// One pass over every type's visible emitters: the diffuse materials
	// with the ground strips, or (aBumpFlag) the bump materials with the
	// bump strips.
	void PrivDrawPass(f32 aFadeDistance, bool aBumpFlag);

	std::vector<std::unique_ptr<TV3D_UnitTrackType>> myTypes;
	std::vector<std::unique_ptr<TV3D_UnitTrackEmitter>> myEmitters;
	s32 myPairCount = 1;
	s32 myCurrentPair = 0;
	QR_Texture* myTextures[MAX_PAIRS][2] = {};
	f32 myCentres[MAX_PAIRS][3] = {};
	QR_Texture* myCurrentTexture = nullptr;
	QR_CustomShader* myBeatdownShader = nullptr; // owned
	QR_SurfaceInstance* myBeatdownMaterials[2] = {}; // owned
	// Owned: per texture, the copy material showing it (swapped with it).
	QR_SurfaceInstance* myCopyMaterials[MAX_PAIRS][2] = {};
	bool myStartedFlags[MAX_PAIRS] = {};
	QR_Texture* myTerrainTexture = nullptr; // "pl_unit_tracks_data"
	// The default shader's entries of the colour and the normal pass, kept
	// from the first draw until the tracks go.
	QR_VertexShaderEntry* myPassShaders[2] = {nullptr, nullptr};
	bool myTerrainDirtyFlag = true;
};
