/*
 * Runs the sky's clouds for the renderer: it builds the layers from the map's list, ages the cloud
 * lights, drifts the layers with the wind, draws them pass by pass and makes the sun's light
 * shafts from their silhouette. CreateFromIce comes first and ends in CommonInit, which makes the
 * vertex shader; while that shader is null, Update, Render and RenderLightShafts draw and move
 * nothing. Update then acts once a frame, and Render draws the layers of one pass key and adds
 * their cover to mySunOcclusion. RenderLightShafts leaves its picture in myShaftResult, or null
 * when there are no shafts. The console reaches the object through ourInstance and through
 * pointers to its fields.
 */
#include "TV3D_CloudsManager.h"

#include "TV3D_CloudLayer.h"
#include "TV3D_CloudVertex.h"
#include "TV3D_ConsoleVariables.h"
#include "TV3D_ScreenQuad.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QR_Camera.h"
#include "QR_Console.h"
#include "QR_CustomShader.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace
{
	const char* const locCloudsShaftSurface = "surfaces/game/tvn_light_shafts.sur";
	const char* const locCloudsShaftTargetNames[2] = {"tvn_lightshaft0", "tvn_lightshaft1"};
	const char* const locCloudsUnpackedName = "tvn_unpackedshaft";

	// The steady clock's starting point is unspecified, so a single value means nothing;
	// CreateFromIce uses the difference of two reads.
	s32 locCloudsMilliseconds()
	{
		return s32(std::chrono::duration_cast<std::chrono::milliseconds>(
			std::chrono::steady_clock::now().time_since_epoch())
					   .count());
	}

	QR_Texture* locCloudsTarget(const char* aName, s32 aSize)
	{
		QR_TexturePicture picture;
		picture.myWidth = aSize;
		picture.myHeight = aSize;
		// The back buffer's format (a target of no format has no device
		// texture on the device back end).
		picture.myParameter = 10000;
		return QR_Texture::GetTexture(aName, nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_RENDER_TARGET, &picture, -1);
	}

	// The camera the clouds were last drawn with: a console line runs
	// between frames, when no view is current.
	QC_Matrix44 locCloudsCamera;
	// Until Render has seen a view, locCloudsCamera holds no usable camera and the console command
	// refuses to run.
	bool locCloudsCameraFlag = false;

	// "CloudsTestLighting [GROUND|NUKE]": a test light ahead of the camera:
	// a flash on the ground, the nuclear flash, or a light moving along.
	bool locCloudsTestLighting(char* anArguments)
	{
		TV3D_CloudsManager* manager = TV3D_CloudsManager::GetInstance();
		const QR_View* view = QR_View::ourCurrentView;
		if (!manager || (!view && !locCloudsCameraFlag))
			return false;
		// Rows of the camera's world matrix: 0 is its right axis, 2 its forward axis and 3 its
		// position.
		const QC_Matrix44& camera = view ? view->myCamera.myWorldMatrix : locCloudsCamera;
		TV3D_CloudHole light;
		const char* kind = anArguments ? anArguments : "";
		// Only the first letters are compared, with their case, so trailing text does no harm;
		// null or anything else gives the moving light.
		const bool groundFlag = std::strncmp(kind, "GROUND", 6) == 0;
		const bool nukeFlag = std::strncmp(kind, "NUKE", 4) == 0;
		const f32 ahead = nukeFlag ? 800.0f : 300.0f;
		for (s32 c = 0; c < 3; ++c)
			light.myPosition[c] = camera.m[3][c] + camera.m[2][c] * ahead;
		// The height along the view is dropped: looking up or down changes how far away the light
		// lands, but not its altitude.
		light.myPosition[1] = groundFlag || nukeFlag ? 0.0f : 200.0f;
		if (!groundFlag && !nukeFlag)
			for (s32 c = 0; c < 3; ++c)
				light.myVelocity[c] = camera.m[0][c] * 100.0f;
		// Grow, hold and fade add up to the light's life: 0.5 + 3 + 6 = 9.5 seconds for NUKE, 0.1
		// + 0.3 + 1 = 1.4 for the others.
		light.myGrowTime = nukeFlag ? 0.5f : 0.1f;
		light.myHoldTime = nukeFlag ? 3.0f : 0.3f;
		light.myFadeTime = nukeFlag ? 6.0f : 1.0f;
		// Radius, clearing (the alpha factor) and glow (the strength).
		const f32 radius = nukeFlag ? 1500.0f : 400.0f;
		// The three arrays share one order, radius, clearing, glow. NUKE opens at radius 750 with
		// no effect, reaches 1500 at full glow, then fades out at that same radius.
		const f32 start[3] = {radius * 0.5f, 0.0f, 0.0f};
		const f32 hold[3] = {radius, 0.3f, nukeFlag ? 1.0f : 0.6f};
		const f32 end[3] = {radius, 0.0f, 0.0f};
		std::memcpy(light.myStartValues, start, sizeof(start));
		std::memcpy(light.myHoldValues, hold, sizeof(hold));
		std::memcpy(light.myEndValues, end, sizeof(end));
		(void)light.Update(0.0f);
		manager->AddCloudLight(light);
		return true;
	}

	// The constructor binds these names by index, and the destructor walks the same array to
	// remove them, so a new variable needs both an entry here and its AddVariable.
	const char* const locCloudsVariables[3] = {"Clouds_myReloadFlag", "Clouds_mySortRetriggerTimer", "Clouds_mySortRetriggerDist"};
}

TV3D_CloudsManager::TV3D_CloudsManager()
{
	ourInstance = this;
	if (QR_Console* console = QR_Console::ourConsole)
	{
		console->AddVariable(locCloudsVariables[0], &myReloadFlag);
		console->AddVariable(locCloudsVariables[1], &mySortRetriggerTimer);
		console->AddVariable(locCloudsVariables[2], &mySortRetriggerDist);
		console->AddCommand("CloudsTestLighting", &locCloudsTestLighting);
	}
}

TV3D_CloudsManager::~TV3D_CloudsManager()
{
	// The variables were registered with the addresses of this object's fields, so their names
	// must go before the object does.
	for (const char* name : locCloudsVariables)
		TV3D_ConsoleVariables::Remove(name);
	TV3D_ConsoleVariables::Remove("CloudsTestLighting");
	Clear();
	// A manager made later has already put itself in ourInstance; the end of an older one must not
	// clear that.
	if (ourInstance == this)
		ourInstance = nullptr;
	// The stored camera ends with the manager, so the test command can't use a stale one under the
	// next.
	locCloudsCameraFlag = false;
}

TV3D_CloudsManager* TV3D_CloudsManager::GetInstance()
{
	return ourInstance;
}

// Every pointer is nulled once released, because CommonInit makes only what is null and the draws
// test for null. The cloud lights and the layer counter stay as they are.
void TV3D_CloudsManager::Clear()
{
	myLayers.clear();
	for (QR_Texture*& texture : myShaftTextures)
	{
		if (texture)
			texture->Release();
		texture = nullptr;
	}
	if (myUnpackedShaftTexture)
		myUnpackedShaftTexture->Release();
	myUnpackedShaftTexture = nullptr;
	// The result may point at the unpacked texture just released, so it must not outlive it.
	myShaftResult = nullptr;
	delete myShaftSurface;
	myShaftSurface = nullptr;
	delete myVertexShader;
	myVertexShader = nullptr;
}

// A null node or one without the list returns before Clear, so the present clouds stay; an empty
// list does clear them.
void TV3D_CloudsManager::CreateFromIce(const Ice* aNode, const f32 (&aLightDirection)[3])
{
	const Ice* list = aNode ? Ice::GetMember(aNode, "mySystemList", Ice::FAIL_SILENT) : nullptr;
	if (!list)
		return;
	// 1. - 2.
	Clear();
	const s32 start = locCloudsMilliseconds();
	myCreationTime = 0;
	std::memcpy(myLightDirection, aLightDirection, sizeof(myLightDirection));
	// 3.
	const u32 count = Ice::GetNumMembers(list, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(list, i);
		if (!entry)
			continue;
		// The counter advances for refused entries too: from 0, three entries with the second
		// refused give layers 0 and 2. Build runs only once the definition is accepted; a refused
		// layer is destroyed at the end of its turn.
		auto layer = std::make_unique<TV3D_CloudLayer>(myLayerCounter++);
		if (layer->ReadDefinition(entry) && layer->Build(aLightDirection))
			myLayers.push_back(std::move(layer));
	}
	// 4. - 5.
	myCreationTime = locCloudsMilliseconds() - start;
	CommonInit();
}

// Replaces the shader on each call but makes the targets and the shaft surface only where they are
// absent. If the shader fails, the layers stay in the list unmoved and undrawn.
void TV3D_CloudsManager::CommonInit()
{
	delete myVertexShader;
	myVertexShader = QR_CustomShader::Create();
	if (!myVertexShader || !myVertexShader->Init("TVNCloudsHLSL", GetShaderText(), TV3D_CloudVertex::GetLayout(), 0, false))
	{
		delete myVertexShader;
		myVertexShader = nullptr;
		QC_LOG("TV3D_CloudsManager::CreateFromIce: Vertex shader failed!");
		return;
	}
	for (s32 i = 0; i < 2 && !myShaftTextures[i]; ++i)
		myShaftTextures[i] = locCloudsTarget(locCloudsShaftTargetNames[i], 256);
	if (!myUnpackedShaftTexture)
		myUnpackedShaftTexture = locCloudsTarget(locCloudsUnpackedName, 512);
	// Without both targets there is no shaft surface, which turns the shafts off while the clouds
	// still draw.
	if (!myShaftTextures[0] || !myShaftTextures[1])
		return;
	if (!myShaftSurface)
	{
		// The dummies fill the surface's two texture slots at creation; PrivDrawShaftQuad puts the
		// real source in slot 0 before each quad.
		QR_TextureOverride dummies[2];
		(void)QR_TextureOverride::SetTexture(&dummies[0], "surfaces/dummy");
		(void)QR_TextureOverride::SetTexture(&dummies[1], "surfaces/dummy");
		myShaftSurface = QR_Surface::GetSurfaceInstance(locCloudsShaftSurface, 2, dummies);
	}
}

// The frame check keeps a second call in one frame from moving clouds and ageing lights twice.
// Both lists are walked from the back, so an erase doesn't shift entries still to be visited. A
// layer that MoveByWind refuses is destroyed, so clearing its disable flag later doesn't bring it
// back.
void TV3D_CloudsManager::Update(const f32 (&aWind)[2])
{
	// 1.
	if (!myVertexShader || myLastUpdatedFrame == s32(QR_MainObject::ourRenderFrame))
		return;
	myLastUpdatedFrame = s32(QR_MainObject::ourRenderFrame);
	const f32 seconds = QI_Time::ourElapsedTime;
	// 2.
	for (size_t i = myCloudLights.size(); i-- > 0;)
		if (!myCloudLights[i].Update(seconds))
			myCloudLights.erase(myCloudLights.begin() + std::ptrdiff_t(i));
	// 3.
	for (size_t i = myLayers.size(); i-- > 0;)
		if (!myLayers[i]->MoveByWind(aWind, myWindSpeedScale, seconds))
			myLayers.erase(myLayers.begin() + std::ptrdiff_t(i));
}

// Sorts when the timer has run out or the camera has moved far enough over the ground; height
// doesn't count. With a distance of 10, a move of 6 in x and 8 in z gives 100 > 100, so no sort
// yet.
bool TV3D_CloudsManager::DecideSort(f32 aNow, f32 aCameraX, f32 aCameraZ, s32 aPassKey)
{
	bool sortFlag = true;
	if (aNow <= myLastSortTime + mySortRetriggerTimer)
	{
		const f32 dx = aCameraX - myLastSortPosition[0];
		const f32 dz = aCameraZ - myLastSortPosition[1];
		sortFlag = dx * dx + dz * dz > mySortRetriggerDist * mySortRetriggerDist;
	}
	// Only pass 2 records the sort. Another pass drawn before it in the frame leaves time and
	// position alone, so pass 2 still sorts its own layers.
	if (aPassKey == 2 && sortFlag)
	{
		myLastSortTime = aNow;
		myLastSortPosition[0] = aCameraX;
		myLastSortPosition[1] = aCameraZ;
	}
	return sortFlag;
}

void TV3D_CloudsManager::Render(const f32 (&aLightDirection)[3], const f32 (&aLightColor)[3], s32 aPassKey)
{
	// 1.
	std::memcpy(myLightDirection, aLightDirection, sizeof(myLightDirection));
	QR_Render* renderer = QR_Render::ourRenderer;
	const QR_View* view = QR_View::ourCurrentView;
	if (view)
	{
		// Kept ahead of the early return, so the test command has a camera even when the shader
		// failed.
		locCloudsCamera = view->myCamera.myWorldMatrix;
		locCloudsCameraFlag = true;
	}
	if (!view || !renderer || !myVertexShader)
		return;
	// 2.
	if (myReloadFlag)
	{
		myReloadFlag = false;
		// Rebuilt billboards are back in the order of their generation, so the far position and
		// early time make DecideSort ask for a sort in this draw.
		myLastSortPosition[0] = myLastSortPosition[1] = 100000.0f;
		myLastSortTime = -1000.0f;
		// Build works from the definition each layer already holds, console changes included; the
		// map's list is not read again.
		for (const std::unique_ptr<TV3D_CloudLayer>& layer : myLayers)
			(void)layer->Build(aLightDirection);
	}
	// 3.
	QR_RenderStates states;
	// Depth and colour-write states are left out of the mask, so the caller's settings for them
	// hold.
	states.myCullMode = QR_CULL_NONE;
	(void)renderer->SetRenderStates(states, QR_RENDERSTATES_ALL & ~(QR_RENDERSTATES_DEPTH | QR_RENDERSTATES_COLOR_WRITE));
	myVertexShader->Activate();
	// 4.
	const f32* camera = view->myCamera.myWorldMatrix.m[3];
	TV3D_CloudDrawContext context;
	context.myShader = myVertexShader;
	std::memcpy(context.myLightDirection, aLightDirection, sizeof(context.myLightDirection));
	std::memcpy(context.myLightColor, aLightColor, sizeof(context.myLightColor));
	context.myLights = &myCloudLights;
	context.myAlphaCapFlag = myAlphaCapFlag;
	context.mySortFlag = DecideSort(QI_Time::ourCurrentTime, camera[0], camera[2], aPassKey);
	// 5.
	for (size_t i = myLayers.size(); i-- > 0;)
	{
		TV3D_CloudLayer& layer = *myLayers[i];
		if (layer.myPassKey != aPassKey)
			continue;
		// The layer's cover starts afresh for this draw, while the manager's sum grows over the
		// passes.
		layer.mySunOcclusion = 0.0f;
		layer.Render(context);
		mySunOcclusion += layer.mySunOcclusion;
	}
	// 6.
	myVertexShader->Deactivate();
}

// Gives the lowest base height of the layers, or 1e30 when there are none, so a caller comparing
// heights finds itself below the clouds.
f32 TV3D_CloudsManager::GetCloudAltitude() const
{
	f32 altitude = 1e30f;
	for (const std::unique_ptr<TV3D_CloudLayer>& layer : myLayers)
		altitude = std::min(altitude, layer->myDefinition.myYBase);
	return altitude;
}

bool TV3D_CloudsManager::ProjectSun(const f32 (&aLightDirection)[3], f32 (&aScreenOut)[2])
{
	const QR_View* view = QR_View::ourCurrentView;
	if (!view)
		return false;
	const QR_Camera& camera = view->myCamera;
	// The light direction is where sunlight travels, so the sun lies against it; 0.9 keeps the
	// point inside the far plane's distance.
	const f32 far = camera.myFarPlane * 0.9f;
	const f32 point[4] = {camera.myWorldMatrix.m[3][0] - aLightDirection[0] * far,
		camera.myWorldMatrix.m[3][1] - aLightDirection[1] * far, camera.myWorldMatrix.m[3][2] - aLightDirection[2] * far,
		1.0f};
	f32 eye[4];
	view->myViewMatrix.MultiplyVector4(point, eye);
	f32 clip[4];
	camera.myProjection.MultiplyVector4(eye, clip);
	// A w near or below zero puts the sun beside or behind the camera, where the division would
	// blow up or mirror it. The output is then left untouched.
	if (clip[3] <= 0.0001f)
		return false;
	// From clip space to 0..1 with y downwards: x 0.5, y 0.5, w 1 gives 0.75 and 0.25. A sun
	// outside the picture gives values outside 0..1 and still returns true.
	aScreenOut[0] = 0.5f + 0.5f * clip[0] / clip[3];
	aScreenOut[1] = 0.5f - 0.5f * clip[1] / clip[3];
	return true;
}

// Draws one full-target quad with the named pass of the shaft surface, which the caller must have
// checked for null. An unknown pass or a refused target draws nothing. It leaves target, viewport
// and screen-space mode changed; RenderLightShafts restores them after its last quad.
void TV3D_CloudsManager::PrivDrawShaftQuad(const char* aPass, QR_Texture* aSource, QR_Texture* aTarget,
	const f32 (&aCenter)[2], const f32 (&aStep)[2])
{
	QR_Render* renderer = QR_Render::ourRenderer;
	const s32 pass = QR_Surface::GetPassIndex(myShaftSurface->mySurface, aPass);
	if (pass < 0 || !aTarget || !renderer->SetRenderTarget(aTarget, false, false))
		return;
	const f32 size[2] = {f32(aTarget->myWidth), f32(aTarget->myHeight)};
	renderer->SetViewport(0, 0, s32(size[0]), s32(size[1]), 0.0f, 1.0f);
	(void)myShaftSurface->SetTexture(0, aSource);
	const f32 constants[4] = {aCenter[0], aCenter[1], aStep[0], aStep[1]};
	// One constant carries centre and step; the unpack pass receives its fade strength in the
	// place of the step.
	std::memcpy(renderer->myCustomConstants[4], constants, sizeof(constants));
	(void)renderer->SetScreenSpaceMode(true);
	QR_RenderStates states;
	states.myCullMode = QR_CULL_NONE;
	states.myDepthTestFlag = false;
	(void)renderer->SetRenderStates(states, QR_RENDERSTATES_SCREEN_MASK);
	myShaftSurface->myPassIndex = pass;
	renderer->SetObjectConstants(myShaftSurface, 0xFFFFFFFFu, -1.0f, -1);
	const f32 rect[4] = {0.0f, 0.0f, size[0], size[1]};
	const f32 uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
	(void)TV3D_ScreenQuad::Draw(*renderer, rect, uv);
	myShaftSurface->myPassIndex = -1;
}

void TV3D_CloudsManager::RenderLightShafts(QR_Texture* aDestination, const f32 (&aLightDirection)[3], f32 aFade,
	bool aSkipCloudsFlag)
{
	myShaftResult = nullptr;
	QR_Render* renderer = QR_Render::ourRenderer;
	QR_View* view = QR_View::ourCurrentView;
	// 1.
	if (!view || !renderer || !myShaftSurface || !myVertexShader || !myShaftTextures[0] || !myShaftTextures[1])
		return;
	QR_Texture* destination = aDestination ? aDestination : myUnpackedShaftTexture;
	if (!destination)
		return;
	f32 center[2] = {0.5f, -1.0f};
	const bool sunFlag = ProjectSun(aLightDirection, center);
	QR_Texture* const savedTarget = renderer->myRenderTarget;
	const QR_Camera& camera = view->myCamera;
	// 2. The silhouette: the sky white, the clouds' shapes dark.
	if (!renderer->SetRenderTarget(myShaftTextures[0], false, false))
		return;
	renderer->SetViewport(0, 0, myShaftTextures[0]->myWidth, myShaftTextures[0]->myHeight, 0.0f, 1.0f);
	const s32 rect[4] = {0, 0, myShaftTextures[0]->myWidth, myShaftTextures[0]->myHeight};
	// White means open sky, so with the clouds skipped the whole target counts as unobstructed.
	renderer->Clear(rect, 1, 0xFFFFFFFFu, 1.0f, 0);
	if (!aSkipCloudsFlag)
	{
		QR_RenderStates states;
		states.myCullMode = QR_CULL_NONE;
		states.myDepthTestFlag = false;
		states.myDepthWriteFlag = false;
		(void)renderer->SetRenderStates(states, QR_RENDERSTATES_ALL);
		// The context carries no lights and no sort request, and layers of every pass key are
		// drawn.
		TV3D_CloudDrawContext context;
		context.myShader = myVertexShader;
		std::memcpy(context.myLightDirection, aLightDirection, sizeof(context.myLightDirection));
		myVertexShader->Activate();
		for (const std::unique_ptr<TV3D_CloudLayer>& layer : myLayers)
			layer->DrawShaftSilhouette(context);
		myVertexShader->Deactivate();
	}
	// 3. Packed, streaked towards the sun in four steps of growing reach,
	// unpacked into the destination.
	if (aFade < 1.0f && sunFlag)
	{
		const f32 none[2] = {0.0f, 0.0f};
		PrivDrawShaftQuad("CloudPackPass", myShaftTextures[0], myShaftTextures[1], center, none);
		// The two targets swap roles, since a quad can't read the texture it draws into. Packing
		// filled 1; the four rings write 0, 1, 0, 1, so unpacking reads 1.
		s32 source = 1;
		for (s32 ring = 0; ring < 4; ++ring)
		{
			const f32 inner = f32(ring) * 0.25f;
			// The first value falls over the rings as 1, 0.5, 0.33, 0.25 and the second as 5,
			// 0.02, 0.01, 0.0067; the floor of 0.001 keeps ring 0 from dividing by zero.
			const f32 step[2] = {0.25f / std::max(inner + 0.25f, 0.001f), 0.005f / std::max(inner, 0.001f)};
			PrivDrawShaftQuad(ring == 0 ? "CalcStartShaftsPass" : "CalcShaftsPass", myShaftTextures[source],
				myShaftTextures[source ^ 1], center, step);
			source ^= 1;
		}
		// A fade of 0 or less gives full strength, 0.25 gives 0.75; from 1 up this block is
		// skipped and the result stays null.
		const f32 fade[2] = {1.0f - std::max(aFade, 0.0f), 0.0f};
		PrivDrawShaftQuad("UnpackShaftsPass", myShaftTextures[source], destination, center, fade);
		myShaftResult = destination;
	}
	// 4.
	(void)renderer->SetRenderTarget(savedTarget, true, false);
	// The quads left their own viewport, screen-space mode and states behind, so the view is set
	// up again for whatever draws next.
	view->Activate();
	renderer->SetViewport(camera.myViewportX, camera.myViewportY, camera.myViewportWidth, camera.myViewportHeight, 0.0f, 1.0f);
	(void)renderer->SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_ALL);
}
