// The grass layer's frame: the height fade, the camera's speed, the culling
// of the cells, the vertex shader's constants and the batches streamed
// through the renderer's dynamic buffers.
#include "TV3D_GrassLayer.h"
#include "TV3D_GrassManager.h"
#include "TV3D_GrassShaderText.h"
#include "TV3D_ShaderRegisters.h"

#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QR_Camera.h"
#include "QR_CustomShader.h"
#include "QR_Render.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_View.h"
#include "TV3D_UnitTracks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	// The module's culling results for the layer being drawn.
	u8 locVisible[TV3D_GrassLayer::CELL_COUNT];
	// Overwritten by each layer's culling, so the values belong to the layer culled last. Read
	// them before another layer is culled.
	f32 locDistance2[TV3D_GrassLayer::CELL_COUNT];

	// Floored at 0 like the ground the blades were built on, so the height fade measures from the
	// same level.
	f32 locGroundUnder(f32 anX, f32 aZ)
	{
		const PLCO_Map* map = PLCO_Map::GetInstance();
		if (!map || !map->GetHeightMap())
			return 0.0f;
		const f32 height = map->GetY(map->GetHeightMap(), anX, aZ, false, false);
		return height > 0.0f ? height : 0.0f;
	}
}

// Both the culling distances and the shader's fade scale use this factor, which keeps the cell
// cut-off and the blade fade in step.
f32 TV3D_GrassLayer::DistanceScale()
{
	const QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer)
		return 1.0f;
	return 0.5f + 0.5f * (renderer->mySettings.myRenderDetails ? 1.0f : 0.0f);
}

bool TV3D_GrassLayer::IsCellVisible(s32 anIndex)
{
	return anIndex >= 0 && anIndex < CELL_COUNT && locVisible[anIndex] != 0;
}

f32 TV3D_GrassLayer::GetCellDistance2(s32 anIndex)
{
	return anIndex >= 0 && anIndex < CELL_COUNT ? locDistance2[anIndex] : 0.0f;
}

// The fourth position value runs from 16 to 19 and names the constant holding the corner's offset.
// The texture register advances likewise: a quad with 46 gives 46 to 49. The corner order must
// match PrivFillConstants and BuildTexcoordTable.
void TV3D_GrassLayer::ExpandQuad(const TV3D_GrassQuad& aQuad, u8* someVerticesOut)
{
	const u8* bytes = reinterpret_cast<const u8*>(&aQuad);
	for (s32 j = 0; j < 4; ++j)
	{
		u8* vertex = someVerticesOut + 16 * j;
		const s16 position[4] = {aQuad.myX, aQuad.myY, aQuad.myZ, s16(FIRST_CORNER_REGISTER + j)};
		std::memcpy(vertex, position, 8);
		// Copies slope x, wind phase, size and slope z as one block, so these four bytes must stay
		// together at offset 8 of TV3D_GrassQuad.
		std::memcpy(vertex + 8, bytes + 8, 4);
		const s16 texcoord[2] = {s16(aQuad.myTextureRegister + j), 0};
		std::memcpy(vertex + 12, texcoord, 4);
	}
}

void TV3D_GrassLayer::CullCells()
{
	const QR_View* view = QR_View::ourCurrentView;
	// Without a view every cell is hidden; the distances keep their former values.
	if (!view)
	{
		std::fill(std::begin(locVisible), std::end(locVisible), u8(0));
		return;
	}
	const QR_Camera& camera = view->GetCamera();
	const QC_Matrix44& m = view->myCullViewProjection;
	const QC_Matrix44& p = camera.myRenderProjection;
	const f32* eye = view->myCamera.myWorldMatrix.m[3];
	const f32 k = DistanceScale();
	const f32 r = myCellRadius;
	for (s32 i = 0; i < CELL_COUNT; ++i)
	{
		const TV3D_GrassCell& cell = myCells[i];
		f32 clip[4];
		for (s32 c = 0; c < 4; ++c)
			clip[c] = cell.myCentreX * m.m[0][c] + cell.myGroundY * m.m[1][c] + cell.myCentreZ * m.m[2][c] + m.m[3][c];
		const f32 w = clip[3];
		// A sphere test in clip space: the radius is scaled by the projection and compared with w,
		// so no division is needed. The factor 1.42, about the square root of 2, widens the side
		// planes for the cell's corners. Depth runs from 0 to w.
		const bool hidden = clip[0] + 1.42f * r * p.m[0][0] < -w || clip[0] - 1.42f * r * p.m[0][0] > w
			|| clip[1] - 1.42f * r * p.m[1][1] > w || clip[1] + 1.42f * r * p.m[1][1] < -w
			|| clip[2] + r * p.m[2][2] < 0.0f || clip[2] - r * p.m[2][2] > w;
		locVisible[i] = hidden ? 0 : 1;
		const f32 dx = eye[0] - cell.myCentreX;
		const f32 dz = eye[2] - cell.myCentreZ;
		// Height plays no part, and k is squared because the distance is. Render compares this
		// with its squared reach, which saves a square root a cell.
		locDistance2[i] = (dx * dx + dz * dz) * k * k;
	}
}

bool TV3D_GrassLayer::PrivMakeShader()
{
	// One attempt a layer: after a failure later frames return here instead of building and
	// logging again.
	if (myShaderTriedFlag)
		return myVertexShader != nullptr;
	myShaderTriedFlag = true;
	QR_Render::EnterDeviceLock();
	// Room for one batch in the renderer's dynamic buffers.
	QR_Render* renderer = QR_Render::ourRenderer;
	// The index room matches the vertex room: 32768 vertices are 8192 quads of 6 indices, 49152. A
	// failed reservation is logged and the shader is still made.
	if (!renderer->ReserveDynamicIndexBuffer(LOCK_INDICES) || !renderer->ReserveDynamicVertexBuffer(LOCK_VERTICES * 16))
		QC_ERROR("TECHTEAM: TV3D_GrassLayer: the dynamic buffers could not hold a batch of %d vertices", LOCK_VERTICES);
	myVertexShader = QR_CustomShader::Create();
	if (!myVertexShader || !myVertexShader->Init(myShaderName[0] ? myShaderName : "Grass_", TV3D_GrassShaderText::Text(),
							   TV3D_GrassShaderText::Layout(), 0, true))
	{
		QC_ERROR("TECHTEAM: TV3D_GrassLayer: the grass shader %s could not be made", myShaderName);
		// Nulled after deletion because Render and the destructor take a set pointer for a usable
		// shader.
		delete myVertexShader;
		myVertexShader = nullptr;
	}
	QR_Render::LeaveDeviceLock();
	return myVertexShader != nullptr;
}

// Needs a current view and a renderer, which Render has checked. The register numbers are shared
// with the shader text and with the registers packed in each quad, so none can move alone.
void TV3D_GrassLayer::PrivFillConstants(const f32 aGround[3], f32 aTime)
{
	const QR_View* view = QR_View::ourCurrentView;
	const QC_Matrix44& viewMatrix = view->myViewMatrix;
	const f32* eye = view->myCamera.myWorldMatrix.m[3];
	const f32 sizeX = f32(myWorldWidth - 1) * 3.0f;
	const f32 sizeZ = f32(myWorldHeight - 1) * 3.0f;
	std::memset(myConstants, 0, sizeof(myConstants));
	TV3D_SetTransposedRegisters(viewMatrix, &myConstants[0]);
	TV3D_SetTransposedRegisters(view->GetCamera().myRenderProjection, &myConstants[4]);
	// At least 1, so equal fog distances do not divide by zero. Register 8 then gives (end - d) /
	// range: fog from 100 to 500 holds -0.0025 and 1.25, which is 1 at distance 100 and 0 at 500.
	const f32 range = std::max(view->myFogEnd - view->myFogStart, 1.0f);
	TV3D_SetRegister(myConstants[8], -1.0f / range, view->myFogEnd / range, 1.0f, 2.0f);
	// The inverses of the factors BuildFromWeights packs positions with.
	TV3D_SetRegister(myConstants[9], 1.0f / 18.0f, 1.0f / 128.0f, 1.0f / 18.0f, 1.0f);
	TV3D_SetRegister(myConstants[10], 1.0f / sizeX, 1.0f / sizeZ, 0.5f, 0.0f);
	// Turns an offset in map fractions into a fraction of the far distance. On a map of 1536 units
	// with a far distance of 250 and a scale of 1 it is 6.144, so 125 units give 0.5.
	const f32 fadeScale = DistanceScale() * sizeX / std::max(myFarDistance, 1.0f);
	TV3D_SetRegister(myConstants[11], eye[0] / sizeX, eye[2] / sizeZ, fadeScale, 0.0f);
	TV3D_SetRegister(myConstants[12], 0.0f, 1.0f, 0.0f, 1.0f);
	TV3D_SetRegister(myConstants[13], aGround[0], aGround[1], aGround[2], 1.0f);
	TV3D_SetRegister(myConstants[14], 1.0f, 0.0f, 0.0f, 1.0f);
	TV3D_SetRegister(myConstants[15], 0.0f, 0.0f, 1.0f, 1.0f);
	// Sine and cosine of one angle, so the blade tips move in a circle about every 3.8 seconds.
	// The bottom corners below get 0, which keeps the roots still.
	const f32 a = 0.2f * mySway * std::sin(1.667f * aTime);
	const f32 b = 0.2f * mySway * std::cos(1.667f * aTime);
	const f32 w = myBladeWidth * 0.5f;
	// Corners in the order top left, top right, bottom right, bottom left; v is 0 at the top in
	// the texcoord table.
	TV3D_SetRegister(myConstants[16], -w, myBladeHeight, a, b);
	TV3D_SetRegister(myConstants[17], w, myBladeHeight, a, b);
	TV3D_SetRegister(myConstants[18], w, 0.0f, 0.0f, 0.0f);
	TV3D_SetRegister(myConstants[19], -w, 0.0f, 0.0f, 0.0f);
	const f32 floor = std::clamp(view->myFogMinimum, 0.0f, 1.0f);
	// An exponent not above 0 counts as 1.
	TV3D_SetRegister(myConstants[20], floor, 1.0f - floor, view->myFogExponent > 0.0f ? view->myFogExponent : 1.0f, 0.0f);
	// The sun (towards it) and the world's up in camera space.
	QC_Vector3f sun(0.0f, -1.0f, 0.0f);
	f32 sunColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
	if (const PLCO_Map* map = PLCO_Map::GetInstance())
	{
		const PLCO_Map::DirectionalLight& light = map->GetDirectionalLight();
		// A light without a direction keeps the default, straight down.
		if (light.myDirection.Length2() > 0.0f)
			sun = light.myDirection;
		TV3D_SetRegister(sunColor, light.myRed, light.myGreen, light.myBlue, light.myOverbrightFactor);
	}
	// The light's direction is turned into camera space and negated to point at the sun. The
	// translation row is left out because this is a direction.
	f32 toSun[3];
	for (s32 k = 0; k < 3; ++k)
		toSun[k] = -(sun.x * viewMatrix.m[0][k] + sun.y * viewMatrix.m[1][k] + sun.z * viewMatrix.m[2][k]);
	const f32 length = std::sqrt(toSun[0] * toSun[0] + toSun[1] * toSun[1] + toSun[2] * toSun[2]);
	const f32 inverse = length > 0.0f ? 1.0f / length : 0.0f;
	TV3D_SetRegister(
		myConstants[21], toSun[0] * inverse, toSun[1] * inverse, toSun[2] * inverse, TV3D_GrassManager::ourSpecularExponent);
	TV3D_SetRegister(myConstants[22], viewMatrix.m[1][0], viewMatrix.m[1][1], viewMatrix.m[1][2], 1.0f);
	TV3D_SetRegister(myConstants[23], sunColor[0], sunColor[1], sunColor[2], sunColor[3]);
	f32 beatdown[3] = {0.0f, 0.0f, 0.0f};
	if (const TV3D_UnitTracks* tracks = TV3D_UnitTracks::ourInstance)
		std::memcpy(beatdown, tracks->GetCentre(), sizeof(beatdown));
	// Maps a blade's map fraction to a texture 256 units wide around the tracks' centre: the scale
	// restores world units and divides by 256. The sign on z is negative, so v falls as z grows.
	TV3D_SetRegister(myConstants[24], 0.5f + (0.5f - beatdown[0]) / 256.0f, 0.5f + (beatdown[2] + 0.5f) / 256.0f,
		sizeX / 256.0f, -sizeZ / 256.0f);
	TV3D_SetRegister(myConstants[25], 0.5f - eye[0] / 512.0f, 0.5f + eye[2] / 512.0f, sizeX / 512.0f, -sizeZ / 512.0f);
	// Eight registers a variant: four corners, plain and mirrored. The largest count, 8, fills
	// registers 26 to 89.
	std::memcpy(myConstants[FIRST_TEXCOORD_REGISTER], myTexcoords, sizeof(f32) * 4 * 4 * 2 * size_t(myVariants));
}

void TV3D_GrassLayer::Render(bool aTracksFlag)
{
	// 1.
	myQuadsDrawn = 0;
	myDrawCalls = 0;
	myLocks = 0;
	TV3D_GrassManager* manager = TV3D_GrassManager::GetInstance();
	if (manager)
		manager->myDirtyFlag = false;
	QR_Render* renderer = QR_Render::ourRenderer;
	const QR_View* view = QR_View::ourCurrentView;
	if (!renderer || !view)
		return;
	const QC_Matrix44& cameraMatrix = view->myCamera.myWorldMatrix;
	const QC_Vector3f eye(cameraMatrix.m[3][0], cameraMatrix.m[3][1], cameraMatrix.m[3][2]);
	// 2.
	const f32 g = locGroundUnder(eye.x, eye.z);
	// Kept above 0 so that equal fade heights give a sharp cut instead of a division by zero.
	const f32 band = std::max(myFadeEndHeight - myFadeStartHeight, 0.0001f);
	// With ground at 10 and a fade from 30 to 50, a camera at height 50 gives (50 - 40) / 20 =
	// 0.5; from height 60 up, v is 0 and nothing is drawn.
	const f32 s = std::clamp(std::max(eye.y - (g + myFadeStartHeight), 0.0f) / band, 0.0f, 1.0f);
	const f32 v = 1.0f - s;
	myVisibility = v;
	// 3.
	f32 m = manager ? manager->mySpeedFactor : 0.0f;
	const f32 dt = f32(QI_Time::ourRealElapsedTime.load());
	m = std::max(m - 1.5f * dt, 0.0f);
	// Done before the return for invisible grass, so the speed keeps following the camera while
	// the layer is faded out.
	if (manager)
	{
		const f32 dx = eye.x - manager->myLastCameraPosition.x;
		const f32 dz = eye.z - manager->myLastCameraPosition.z;
		// Full speed, 1, is reached at 25 units a second across the ground. A frame without
		// elapsed time counts as standing still.
		const f32 c = dt > 0.0f ? std::min(std::sqrt(dx * dx + dz * dz) / dt * 0.04f, 1.0f) : 0.0f;
		manager->myLastCameraPosition = eye;
		// The decay above has already been taken off, so the factor rises by 1 a second in all, no
		// further than c, and falls by 1.5 a second.
		if (c > m)
			m = std::min(m + 2.5f * dt, c);
		manager->mySpeedFactor = m;
	}
	// 4.
	QC_Vector3f d(-cameraMatrix.m[2][0], 0.0f, -cameraMatrix.m[2][2]);
	// A camera looking straight up or down has no horizontal direction, and d stays zero.
	if (d.Length2() > 0.0f)
		d.Normalize();
	// The inner clamp keeps rounding errors out of asin, which would answer NaN beyond 1. The
	// outer one makes p a weight from 0 to 1, so the ground point moves at most 10 units from the
	// eye.
	const f32 p = std::clamp(-std::asin(std::clamp(cameraMatrix.m[2][1], -1.0f, 1.0f)), 0.0f, 1.0f);
	const f32 ground[3] = {eye.x + m * 10.0f * p * d.x, g, eye.z + m * 10.0f * p * d.z};
	// 5.
	if (v <= 0.0f)
		return;
	// 6.
	CullCells();
	// The material is tested first, so a layer without one never tries to make its shader.
	if (!myMaterial || !PrivMakeShader())
		return;
	myVertexShader->Activate();
	PrivFillConstants(ground, QI_Time::ourCurrentTime.load());
	// Sends only the registers in use: 26 + 8 x 4 = 58 with four variants.
	myVertexShader->SetConstants(0, FIRST_TEXCOORD_REGISTER + 8 * myVariants, &myConstants[0][0]);
	// 7. The pixel stage's values (custom constants 0 to 2).
	TV3D_SetRegister(renderer->myCustomConstants[0], myTint[0], myTint[1], myTint[2], 1.0f);
	TV3D_SetRegister(renderer->myCustomConstants[1], myChannelMask[0], myChannelMask[1], myChannelMask[2], v);
	TV3D_SetRegister(renderer->myCustomConstants[2], 1.5f / f32(std::max(myVariants, 1)), 0.0f, 0.0f, 0.0f);
	// 8.
	if (TV3D_GrassManager::ourDebugView >= TEXTURE_COUNT)
		TV3D_GrassManager::ourDebugView = -1;
	const TV3D_UnitTracks* tracks = TV3D_UnitTracks::ourInstance;
	if (tracks && aTracksFlag && tracks->GetCurrentTexture())
	{
		QR_Texture* beatdown = tracks->GetCurrentTexture();
		if (myMaterial->GetCurrentTexture(BEATDOWN_STAGE, 0.0f) != beatdown)
		{
			// The reference is added for the material, which keeps it when SetTexture succeeds;
			// otherwise it is taken back.
			beatdown->AddRef();
			if (!myMaterial->SetTexture(BEATDOWN_STAGE, beatdown))
				beatdown->Release();
		}
	}
	renderer->SetObjectConstants(myMaterial, 0xFF000000u, QI_Time::ourCurrentTime.load(), -1);
	// 9.
	const f32 reach = (myCellRadius + myFarDistance) * (0.5f + 0.5f * v);
	// Non-null while a batch is open: the loop locks when it is null, and draw clears it.
	u8* vertices = nullptr;
	u16* indices = nullptr;
	s32 base = 0;
	s32 count = 0;
	bool failedFlag = false;
	auto draw = [&]() {
		if (vertices && count > 0)
		{
			// Four vertices make two triangles, hence count / 2.
			renderer->DrawIndexedBuffers(QR_PRIM_TRIANGLE_LIST, count, count / 2);
			++myDrawCalls;
		}
		vertices = nullptr;
		count = 0;
	};
	for (s32 i = 0; i < CELL_COUNT && !failedFlag; ++i)
	{
		const TV3D_GrassCell& cell = myCells[i];
		const s32 quads = cell.myQuads.Count();
		// The reach is the cell radius plus the far distance, times 0.5 to 1 with the visibility:
		// 46 + 250 gives 296 at v = 1 and 222 at v = 0.5.
		if (quads == 0 || !locVisible[i] || locDistance2[i] > reach * reach)
			continue;
		// Closes the open batch when this cell would not fit, so a cell is split only when it is
		// too large for one batch.
		if (vertices && count + 4 * quads >= BATCH_LIMIT)
			draw();
		for (s32 q = 0; q < quads; ++q)
		{
			if (!vertices)
			{
				void* locked = nullptr;
				if (!renderer->DrawWithBaseIndex(16, &locked, LOCK_VERTICES, &indices, LOCK_INDICES, &base) || !locked)
				{
					// The break leaves this cell and the flag ends the outer loop. No batch is
					// open then, so the last draw call does nothing.
					failedFlag = true;
					break;
				}
				++myLocks;
				vertices = static_cast<u8*>(locked);
				count = 0;
			}
			ExpandQuad(cell.myQuads[q], vertices + 16 * count);
			u16* six = indices + (count / 4) * 6;
			// Counted from the base the renderer gave for this lock, since the batch need not
			// start at vertex 0 of the buffer.
			const u16 b = u16(base + count);
			// Two triangles, 0-1-2 and 0-2-3, sharing the diagonal.
			six[0] = b;
			six[1] = u16(b + 1);
			six[2] = u16(b + 2);
			six[3] = b;
			six[4] = u16(b + 2);
			six[5] = u16(b + 3);
			count += 4;
			++myQuadsDrawn;
			// A cell of more quads than a batch holds goes on in the next.
			if (count + 4 >= BATCH_LIMIT)
				draw();
		}
	}
	// Sends the last, partly filled batch, while the grass shader is still active.
	draw();
	// 10.
	myVertexShader->Deactivate();
}
