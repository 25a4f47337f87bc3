// TV3D_Water: the map's water, one flat sheet at the map's water level with
// animated waves, refraction and reflection colours, shore foam and depth
// fading. One module in the process (GetInstance), made by the 3D world as
// it loads a map (Create, always, also without water data), drawn by the
// world's frame (Render) and deleted with the world (Destroy).
//
// Set-up (Init): the parameters (TV3D_WaterParams) and their console
// variables, the shared grass wind texture, the depth texture from the
// map's heights ("pl_tvnwater_depth"), the corrected normal and height map
// ("pl_tvnwater_normalheight"; a noise picture when the file is missing),
// the water and wake surfaces named by the world's tweak data, the vertex
// shaders for the quality (high-end: "tvnwater" and "tvnwater_noywaves";
// otherwise "tvnwater" and "tvnwater_lowpass2"), the camera disc and the
// watermesh file. A step that fails logs and stops the set-up; the module
// stays and draws nothing useful.
//
// The mesh data: the full mesh (refined along the shore, coloured per
// vertex) and the low-detail mesh (white), read from the map's watermesh
// file or rebuilt at run time (ReCreateWaterMesh: the mesh builder, the
// vertex lighting against the terrain, meshoptimizer's face order), and
// their copies on the graphics device, filled again before the next draw
// whenever the device lost them.
//
// The watermesh file (XML): a root "watermesh" with "version" exactly "1";
// "verts" (attribute "count", at least 1) with 3 x count numbers; "colors"
// with 4 x count integers (red, green, blue, alpha; their low 8 bits);
// "tris" ("count" at least 1) with 3 x count vertex indices; optional
// "lowverts" and "lowtris" alike for the low-detail mesh. Every number ends
// with a blank or a line break. A file is outside input: besides the format,
// a count the text cannot hold, more than 65536 vertices, or an index past
// its mesh's vertices refuse it; a refused file leaves both meshes empty.
//
// The mesh builder (TV3D_WaterMeshBuilder) takes the module's ground query
// and progress object.
//
// Main thread; the device buffers are made, filled and released under the
// renderer's device lock.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "TV3D_ProgressObject.h"
#include "TV3D_WaterFrame.h"
#include "TV3D_WaterGetGroundYObject.h"
#include "TV3D_WaterParams.h"
#include "TV3D_WaterVertex.h"

#include <string>

namespace QC_Xml
{
	class Element;
}
class Ice;
class QC_Image;
class QR_CustomShader;
class QR_IndexBuffer;
class QR_SurfaceInstance;
class QR_Texture;
class QR_VertexBuffer;
class TV3D_WaterTrail;
struct TV3D_WaterTestBoat;

class TV3D_Water
{
public:
	enum : s32
	{
		MAX_MESH_VERTICES = 65536, // 16-bit indices
	};

	enum : s32
	{
		DOME_SIZE = 32,
		DEPTH_TEXTURE_SIDE = 512,
		NOISE_TEXTURE_SIDE = 256,
		SHADER_REGISTERS = 48,
		LOW_SHADER_REGISTERS = 25,
		TRAIL_SHADER_REGISTERS = 11,
	};

	TV3D_Water();
	// Releases the device buffers and everything the set-up made.
	~TV3D_Water();
	TV3D_Water(const TV3D_Water&) = delete;
	TV3D_Water& operator=(const TV3D_Water&) = delete;

	// The module of the map (GetInstance's from then on) from the map's water
	// data (may be null), set up at once; aTweakData is the world's global
	// tweak data naming the surfaces (may be null: then none is loaded).
	// aWaterQuality is the render settings' water quality (high-end from 1,
	// given 8 texture stages and pixel shaders 2.0).
	static TV3D_Water* Create(const Ice* aWaterData, bool aVeryLowQualityFlag, s32 aWaterQuality, const Ice* aTweakData);
	static TV3D_Water* GetInstance() { return ourInstance; }
	// Releases everything the set-up made and deletes the module.
	void Destroy();
	// The set-up (see the top); the module's quality flags are set before.
	void Init(const Ice* aWaterData, const Ice* aTweakData);
	// The reflections the world must draw for the water: 1 while there is a
	// mesh to draw, else 0 (the world's reflection pass stays off).
	s32 GetNumReflections() const;

	// Draws the water (once per frame, from the world's frame), then the
	// wakes unless the quality is very low.
	void Render();
	// The wakes' frame: the test boats ("Water.Trails.Test"), every wake's
	// update and one batch of all of them (split where a batch would pass
	// 65536 vertices or the renderer's per-frame buffers); with
	// "Water.Trails.Enable" off every wake is emptied and nothing is drawn.
	// The update runs also without a renderer.
	void RenderTrails();
	// The wakes listed (the vessels' and the test boats').
	const QC_GrowingArray<TV3D_WaterTrail*>& GetTrails() const { return myTrails; }
	s32 GetTestBoatCount() const { return myTestBoats.Count(); }
	// One draw of the wakes: wakes [myFirst, myEnd) of the list with their
	// summed counts.
	struct TrailBatch
	{
		s32 myFirst = 0;
		s32 myEnd = 0;
		s32 myVertexCount = 0;
		s32 myIndexCount = 0;
	};
	// The batches of the wakes' last counts, each within the vertex and
	// index limits (a wake past them alone is left out); batches of no
	// more than 2 vertices or indices are not drawn.
	static void SplitTrailBatches(
		const QC_GrowingArray<TV3D_WaterTrail*>& aTrails, s32 aVertexLimit, s32 anIndexLimit, QC_GrowingArray<TrailBatch>& aBatchesOut);

	// Rebuilds both meshes for the current map's water level and sun (the
	// console's "Water.ReCreateWaterMesh" asks for it at the next render).
	// False when a build failed or was cancelled.
	bool ReCreateWaterMesh();
	// The same for a given water level and light direction (the harbor's
	// fixture writer runs it on a height grid of its own).
	bool ReCreateWaterMesh(f32 aWaterLevel, const QC_Vector3f& aLightDirection);
	// The colour of a full-mesh vertex at (aX, aZ): red and green the light
	// left by the terrain's shadows of the sun and the sky, blue the
	// openness, alpha the depth (A R G B word).
	u32 LightVertex(f32 aX, f32 aZ, f32 aWaterLevel, const QC_Vector3f& aLightDirection);

	// The depth texture's texels (A R G B words, byte 0 in the lowest bits)
	// from a 513 x 513 height grid (sample / 512 units), 512 x 512.
	static void BuildDepthTexels(const u16* aGrid, f32 aWaterLevel, bool aHighEndFlag, u32* aTexelsOut);
	// The normal and height map's correction in place (32-bit image as
	// loaded: red and blue swapped, then byte 0 = 255 - byte 1 and byte 1 =
	// the old byte 0).
	static void CorrectNormalHeightImage(QC_Image& anImage);
	// The picture a missing normal and height map gives: 256 x 256, pixel i
	// (as a 32-bit value) i x 1234567.
	static QC_Image* MakeNoiseImage();
	// Loads and corrects the normal and height map into
	// "pl_tvnwater_normalheight" (the noise picture when it cannot be
	// loaded, with the error logged).
	void LoadAndCorrectNormalHeightTex(const char* aFileName);

	// The meshes as a watermesh file (the fixture writer's output).
	std::string SaveWaterMeshText() const;

	// Replaces both meshes from the file and makes and fills the device
	// buffers (when a renderer exists). False, with both meshes empty, when
	// the file is missing, does not parse or is refused (the caller logs).
	bool LoadWaterMesh(const char* aFileName);
	// The same from a text in memory (the file's reader and the tests).
	bool LoadWaterMeshText(const char* aText, u32 aLength);

	// Device buffers of each mesh whose vertices and indices are not empty.
	void CreateBuffers();
	// Copies the meshes into their buffers; a lock that fails stops at once
	// and leaves the buffers dirty, so the next draw tries again.
	void FillBuffers();
	void ReleaseBuffers();
	// The device lost a buffer's contents: refill before the next draw.
	static bool OnBuffersLost(void* aWater);

	// Progress and cancelling of the mesh builds (null: none; the mesh
	// re-creation puts the default one in); the ground they build on (the
	// embedded query over the current map unless another is put in place).
	TV3D_ProgressObject* myProgressObject = nullptr;
	TV3D_WaterGetGroundYObject myGroundYQuery;
	TV3D_WaterGetGroundYObject* myGroundYObject = &myGroundYQuery;
	TV3D_ProgressObject myDefaultProgressObject;

	f32 myDomeRadius = 5000.0f;
	f32 myWaterY = 0.0f; // the map's water level, read at set-up and each draw
	f32 myTime = 0.0f;
	std::string myShaderTexts[3];
	QC_GrowingArray<TV3D_WaterVertex> myDomeVerts;
	QC_GrowingArray<u16> myDomeIndices;
	QC_GrowingArray<TV3D_WaterVertex> myMeshVerts;
	QC_GrowingArray<u16> myMeshIndices;
	QC_GrowingArray<TV3D_WaterVertex> myLowMeshVerts;
	QC_GrowingArray<u16> myLowMeshIndices;
	bool myBuffersDirtyFlag = true;
	QR_VertexBuffer* myVertexBuffer = nullptr;
	QR_IndexBuffer* myIndexBuffer = nullptr;
	QR_VertexBuffer* myLowVertexBuffer = nullptr;
	QR_IndexBuffer* myLowIndexBuffer = nullptr;
	QR_CustomShader* myWaterShader = nullptr;
	QR_CustomShader* myNoYWavesShader = nullptr;
	QR_CustomShader* myLowPass2Shader = nullptr;
	QR_SurfaceInstance* myWaterSurface = nullptr;
	QR_SurfaceInstance* myTrailSurface = nullptr;
	QR_Texture* myDepthTexture = nullptr;
	QR_Texture* myNormalHeightTexture = nullptr;
	s32 myMemoryUsed = 0;
	bool myFullQualityFlag = true;
	bool myVeryLowQualityFlag = false;
	s32 myHighEndFlag = 0;
	bool myGrassWindFlag = false; // holds a reference on the grass wind texture
	// What the world hands to the frame's draw (cloud shadow, environment).
	TV3D_WaterFrame myFrame;
	// Draws counted by Render (the tests read them): geometry draws and the
	// depth pass's.
	s32 myDrawCount = 0;
	s32 myDepthPassCount = 0;
	QR_CustomShader* myLastShader = nullptr;
	// The wakes' vertex shader ("tvnwatertrail") and the wakes' batches
	// drawn (the tests read them).
	QR_CustomShader* myTrailShader = nullptr;
	s32 myTrailDrawCount = 0;
	std::string myTrailShaderText;

	// The module-wide settings (see TV3D_WaterParams).
	static inline TV3D_WaterParams ourParams;
	static inline TV3D_WaterNames ourNames;
	static inline TV3D_WaterSwitches ourSwitches;

private:
	friend class TV3D_WaterTrail;
	void PrivAddTrail(TV3D_WaterTrail* aTrail);
	void PrivRemoveTrail(TV3D_WaterTrail* aTrail);
	// Deletes the test boats, then unlinks the wakes left (their owners
	// delete them).
	void PrivReleaseTrails();
	void PrivCreateTrailShader();
	void PrivMoveTestBoats(f32 aDt);
	void PrivAddTestBoats(s32 aCount);
	// The wakes' vertex constants (registers c0 to c10).
	void PrivTrailConstants(f32 (&aConstants)[SHADER_REGISTERS][4]);
	void PrivDrawTrailBatch(const TrailBatch& aBatch, f32 aDt, s32& aTrianglesOut);

	QC_GrowingArray<TV3D_WaterTrail*> myTrails;
	QC_GrowingArray<TV3D_WaterTestBoat*> myTestBoats; // owned
	f32 myTestBoatTime = 0.0f;

	void PrivReleaseAll();
	void PrivBuildDepthTexture();
	void PrivCreateSurfaces(const Ice* aTweakData);
	bool PrivCreateShaders();
	void PrivBuildDome();
	void PrivLoadMesh();
	void PrivRegisterMoodVariables();
	bool PrivReCreateFail();
	// The vertex constants of the frame (high-end: 48 registers; else 25).
	void PrivHighEndConstants(f32 (&aConstants)[SHADER_REGISTERS][4], bool aDomeFlag);
	void PrivLowEndConstants(f32 (&aConstants)[SHADER_REGISTERS][4], bool aDomeFlag);
	void PrivHighEndPixelConstants();
	void PrivLowEndPixelConstants();
	void PrivFoamPixelConstants(bool aWaveFoamFlag);
	void PrivDrawBuffers(QR_CustomShader* aShader, const f32* aConstants, s32 aRegisters, bool aDepthPassFlag);
	void PrivDrawArrays(QR_CustomShader* aShader, const f32* aConstants, s32 aRegisters, bool aDomeFlag);

	static inline TV3D_Water* ourInstance = nullptr;

	// Reads the meshes (both stay empty when it fails); no buffers.
	bool PrivLoad(const QC_Xml::Element* aRoot);
	bool PrivFinish(bool aLoadedFlag);
	void PrivEmptyMeshes();
};
