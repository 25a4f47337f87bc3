// The base bodies of QR_Render: construction and destruction, the shared
// buffer passes, immediate drawing through the dynamic buffers, the aspect
// ratio and the renderer's end.
#include "QR_Render.h"

#include "QC_Debug.h"
#include "QR_RenderStates.h"
#include "QR_VertexFormat.h"
#include "QR_VertexShaderKey.h"
#include "QT_Supervisor.h"

QR_Render* QR_Render::ourRenderer = nullptr;
// Stays at this value until a renderer's constructor sets its own type.
s32 QR_Render::ourRendererType = QR_RENDERER_NO_DEVICE;
void (*QR_Render::ourDestroyedHook)() = nullptr;
f32 QR_Render::ourDisplayAspectRatio = 4.0f / 3.0f;

// Integer division drops an incomplete primitive: 7 indices of a triangle list give 2 triangles. A
// strip of 1 vertex would give -1, which the last line turns into 0.
s32 QR_GetPrimitiveCount(s32 aType, s32 aCount)
{
	s32 count = 0;
	switch (aType)
	{
	case QR_PRIM_TRIANGLE_LIST: count = aCount / 3; break;
	case QR_PRIM_TRIANGLE_STRIP:
	case QR_PRIM_TRIANGLE_FAN: count = aCount - 2; break;
	case QR_PRIM_LINE_LIST: count = aCount / 2; break;
	case QR_PRIM_LINE_STRIP: count = aCount - 1; break;
	default: break;
	}
	return count > 0 ? count : 0;
}

QR_Render::QR_Render()
	: myTextureTask(new QT_Supervisor("TextureTask", 1, 0))
{
}

// The derived renderer is already destroyed when this body runs, so nothing here may depend on it.
// The two dynamic buffers are deleted apart from the lists and must therefore never be linked into
// them, or they would be deleted twice.
QR_Render::~QR_Render()
{
	// DestroyRenderer stops the task first; a renderer deleted directly (a
	// failed start-up) must not leave its worker behind.
	if (myTextureTask)
	{
		myTextureTask->Stop();
		delete myTextureTask;
		myTextureTask = nullptr;
	}
	delete myDynamicIndexBuffer;
	myDynamicIndexBuffer = nullptr;
	delete myDynamicVertexBuffer;
	myDynamicVertexBuffer = nullptr;
	while (myIndexBuffers)
	{
		// The link is read first because the delete frees the node that holds it.
		QR_IndexBuffer* next = myIndexBuffers->myNext;
		delete myIndexBuffers;
		myIndexBuffers = next;
	}
	while (myVertexBuffers)
	{
		QR_VertexBuffer* next = myVertexBuffers->myNext;
		delete myVertexBuffers;
		myVertexBuffers = next;
	}
	for (QR_DisplayAdapter* adapter : myDisplayAdapters)
	{
		for (QR_DisplayModeList* modes : adapter->myModeLists)
		{
			delete[] modes->myName;
			delete modes;
		}
		delete[] adapter->myName;
		delete adapter;
	}
	myDisplayAdapters.clear();
	for (QR_ShaderDefine& define : myShaderDefines)
		define.myName[0] = 0;
	myShaderDefines.clear();
	myResourceCallbacks.clear();
}

void QR_Render::ReleaseDefaultResources()
{
	QR_VertexShader* shader = QR_VertexShader::GetDefaultShader();
	for (QR_VertexShaderEntry*& entry : myDefaultShaders)
	{
		if (entry && shader)
			shader->ReleaseCompiledShader(entry);
		// Cleared even when the default shader no longer exists to take the entry back. Init
		// creates only entries that are null, so a stale pointer left here would be kept and used.
		entry = nullptr;
	}
}

// Only the device side goes: the buffer objects stay listed with their size, stride and fill
// function, which is what ReloadAllVertexBuffers needs to set them up again.
void QR_Render::ReleaseAllBuffers()
{
	EnterDeviceLock();
	if (myDynamicIndexBuffer)
		myDynamicIndexBuffer->Release();
	if (myDynamicVertexBuffer)
		myDynamicVertexBuffer->Release();
	for (QR_IndexBuffer* buffer = myIndexBuffers; buffer; buffer = buffer->myNext)
		buffer->Release();
	for (QR_VertexBuffer* buffer = myVertexBuffers; buffer; buffer = buffer->myNext)
		buffer->Release();
	LeaveDeviceLock();
}

namespace
{
	// Setup of a buffer that lost its device buffer, then its refill when asked.
	template <typename Buffer>
	bool PrivRestoreBuffer(Buffer* aBuffer, bool aRefillFlag)
	{
		// A buffer that still has its device buffer is left alone and is not refilled, so calling
		// the reload again after a failure continues with the buffers that are still missing.
		if (aBuffer->myCreatedFlag)
			return true;
		if (!aBuffer->Setup())
			return false;
		// A buffer without a fill function comes back with no content restored, and that counts as
		// success; its owner has to write it again. The fill function runs while this thread holds
		// the device lock, which is re-entrant, so it may lock the buffer it fills.
		if (aRefillFlag && aBuffer->myFillFunction)
			return aBuffer->myFillFunction(aBuffer->myUserValue);
		return true;
	}
}

bool QR_Render::ReloadAllVertexBuffers()
{
	EnterDeviceLock();
	bool resultFlag = true;
	// The dynamic buffers pass false because their content is written anew for each immediate
	// draw, so there is nothing to restore.
	if (myDynamicVertexBuffer)
		resultFlag = PrivRestoreBuffer(myDynamicVertexBuffer, false);
	if (resultFlag && myDynamicIndexBuffer)
		resultFlag = PrivRestoreBuffer(myDynamicIndexBuffer, false);
	// The flag is part of the loop condition so that a failure skips all later buffers yet still
	// reaches LeaveDeviceLock.
	for (QR_IndexBuffer* buffer = myIndexBuffers; resultFlag && buffer; buffer = buffer->myNext)
		resultFlag = PrivRestoreBuffer(buffer, true);
	for (QR_VertexBuffer* buffer = myVertexBuffers; resultFlag && buffer; buffer = buffer->myNext)
		resultFlag = PrivRestoreBuffer(buffer, true);
	LeaveDeviceLock();
	return resultFlag;
}

bool QR_Render::Init(QR_RenderSettings& /*aSettings*/)
{
	// The default shader's entries for the fixed formats of screen-space and
	// debug drawing: (a) pre-transformed, coloured, one texture set; (b)
	// pre-transformed and coloured; (c) 3D coloured; (d) a second (b). One
	// stream, no packing, no lighting, no fog.
	QR_VertexShader* shader = QR_VertexShader::GetDefaultShader();
	// Without a default shader this still succeeds, and the four entries stay null.
	if (!shader)
		return true;
	constexpr u32 formats[4] = {QR_VERTEXFLAG_XYZRHW | QR_VERTEXFLAG_COLOR | QR_VERTEXFLAG_UV1,
		QR_VERTEXFLAG_XYZRHW | QR_VERTEXFLAG_COLOR, QR_VERTEXFLAG_XYZ | QR_VERTEXFLAG_COLOR,
		QR_VERTEXFLAG_XYZRHW | QR_VERTEXFLAG_COLOR};
	bool resultFlag = true;
	for (s32 i = 0; i < 4; ++i)
	{
		// Entries that already exist are kept, so a repeated Init takes no second reference on
		// them.
		if (myDefaultShaders[i])
			continue;
		QR_VertexShaderKey key;
		key.myStreamCount = 1;
		key.myStreamFormats[0] = formats[i];
		// Only the first format has a texture set; its key names one source, set 0. The other
		// three leave the key's texture fields at their defaults.
		if (formats[i] & QR_VERTEXFLAG_UV1)
		{
			key.myTexSourceCount = 1;
			key.myTexSources[0] = 0;
		}
		myDefaultShaders[i] = shader->GetCompiledShader(key);
		if (!myDefaultShaders[i])
		{
			// The loop goes on after a failure, so each missing entry is logged and the remaining
			// ones are still created.
			QC_ERROR("TECHTEAM: Couldn't create the default shader entry for vertex format 0x%x", formats[i]);
			resultFlag = false;
		}
	}
	return resultFlag;
}

bool QR_Render::ClearRect(const s32* /*aRect*/, u32 /*aColor*/, s32 /*aBlendSetting*/) { return false; }

bool QR_Render::SetScreenSpaceMode(bool aTexturedFlag)
{
	QR_VertexShader* shader = QR_VertexShader::GetDefaultShader();
	if (shader)
	{
		// Entry 0 is the format with a texture set and entry 1 the plain coloured one, in the
		// order Init creates them.
		shader->Activate(myDefaultShaders[aTexturedFlag ? 0 : 1]);
		shader->SetConstants(nullptr);
	}
	QR_RenderStates states;
	// Screen drawing must not be hidden by depth values the scene left behind, so the depth
	// comparison always passes. The other states are the defaults, and state groups outside the
	// mask keep their current setting.
	states.myDepthFunction = QR_CMP_ALWAYS;
	return SetRenderStates(states, QR_RENDERSTATES_SCREEN_MASK);
}

// Begin stores what End will need, because End takes no arguments. A second Begin before the
// matching End overwrites these values, so pairs cannot be nested. Example: a triangle list with 4
// vertices and 6 indices stores 4 vertices and 2 primitives.
bool QR_Render::BeginIndexedPrimitives(s32 aType, s32 aVertexCount, s32 aStride, void** aVertexPointerOut,
	s32 anIndexCount, u16** anIndexPointerOut)
{
	myImmediateType = aType;
	myImmediateVertexCount = aVertexCount;
	myImmediatePrimitiveCount = QR_GetPrimitiveCount(aType, anIndexCount);
	s32 baseVertex = 0;
	return DrawWithBaseIndex(aStride, aVertexPointerOut, aVertexCount, anIndexPointerOut, anIndexCount, &baseVertex);
}

// Call this only after a Begin that answered true; it does not check that the buffers exist or
// that room was locked.
void QR_Render::EndIndexedPrimitives()
{
	DrawIndexedBuffers(myImmediateType, myImmediateVertexCount, myImmediatePrimitiveCount);
}

bool QR_Render::BeginPrimitives(s32 aType, s32 aVertexCount, s32 aStride, void** aVertexPointerOut)
{
	myImmediateType = aType;
	// The vertex count is enough here, since DrawVertexBuffer takes vertices, not primitives.
	// myImmediatePrimitiveCount keeps its old value and EndPrimitives does not read it.
	myImmediateVertexCount = aVertexCount;
	*aVertexPointerOut = nullptr;
	if (!myDynamicVertexBuffer)
		return false;
	// The stride must be set before the lock, which measures its room in vertices of the buffer's
	// stride: 4 vertices of 24 bytes need 96 bytes.
	myDynamicVertexBuffer->myStride = aStride;
	return LockDynamicVertexBuffer(myDynamicVertexBuffer, aVertexPointerOut, aVertexCount, nullptr);
}

void QR_Render::EndPrimitives()
{
	QR_VertexBuffer* streams[1] = {myDynamicVertexBuffer};
	DrawVertexBuffer(streams, myImmediateType, myImmediateVertexCount);
}

// Despite its name this draws nothing: it locks the room and the caller issues the draw
// afterwards. Both pointers are nulled first, so they are null when a dynamic buffer is missing;
// aBaseVertexOut is not written in that case.
bool QR_Render::DrawWithBaseIndex(s32 aStride, void** aVertexPointerOut, s32 aVertexCount, u16** anIndexPointerOut,
	s32 anIndexCount, s32* aBaseVertexOut)
{
	*aVertexPointerOut = nullptr;
	*anIndexPointerOut = nullptr;
	if (!myDynamicVertexBuffer || !myDynamicIndexBuffer)
		return false;
	myDynamicVertexBuffer->myStride = aStride;
	return LockDynamicBuffers(myDynamicVertexBuffer, myDynamicIndexBuffer, aVertexPointerOut, aVertexCount,
		anIndexPointerOut, anIndexCount, aBaseVertexOut);
}

// From here on, the defaults for back ends that lack a feature. Checks and optional steps answer
// true so that callers carry on, copies and extra screens answer false or -1, version queries
// answer 0 and setters do nothing. Output parameters are left unwritten.
bool QR_Render::CanAllocateBuffers(s32 /*aVertexBytes*/, s32 /*anIndexBytes*/) { return true; }
bool QR_Render::OptimizeTriangleList(u16* /*anIndices*/, s32 /*anIndexCount*/, s32 /*aVertexCount*/) { return true; }
bool QR_Render::CheckTriangleList(const u16* /*anIndices*/, s32 /*anIndexCount*/, s32 /*aVertexCount*/) { return true; }
void QR_Render::SetPerfMarker(u32 /*aColor*/, const wchar_t* /*aName*/) {}
void QR_Render::BeginPerfEvent(u32 /*aColor*/, const wchar_t* /*aName*/) {}
void QR_Render::EndPerfEvent() {}
bool QR_Render::SetWireframe(bool /*anOnFlag*/) { return false; }
void QR_Render::SetAntialiasedLines(bool /*anOnFlag*/) {}
void QR_Render::SetScissorRect(bool /*anEnableFlag*/, s32 /*aX*/, s32 /*aY*/, s32 /*aWidth*/, s32 /*aHeight*/) {}
void QR_Render::SetGamma(const f32* /*aDisplayValues*/) {}
void QR_Render::SetViewport(s32 /*aX*/, s32 /*aY*/, s32 /*aWidth*/, s32 /*aHeight*/, f32 /*aMinDepth*/, f32 /*aMaxDepth*/) {}
void QR_Render::SetAlphaReference(s32 /*aValue*/) {}
void QR_Render::SetVertexShaderConstant(s32 /*aRegister*/, const f32* /*aValues*/) {}
void QR_Render::SetVertexShaderConstants(s32 /*aFirstRegister*/, const f32* /*aValues*/, s32 /*aRegisterCount*/) {}
void QR_Render::SetPixelShaderConstants(s32 /*aFirstRegister*/, const f32* /*aValues*/, s32 /*aRegisterCount*/) {}
bool QR_Render::BackbufferToTexture(QR_Texture* /*aTexture*/, const s32* /*aRect*/, const s32* /*aDestinationRect*/) { return false; }
bool QR_Render::TextureToBackbuffer(QR_Texture* /*aTexture*/, const s32* /*aRect*/) { return false; }
bool QR_Render::TextureToTexture(QR_Texture* /*aSource*/, QR_Texture* /*aDestination*/, const s32* /*aRect*/) { return false; }
void QR_Render::SetLoading(bool /*aLoadingFlag*/) {}
s32 QR_Render::GetD3DVersion() { return 0; }
s32 QR_Render::GetSDKVersion() { return 0; }
bool QR_Render::LockTextureForRead(QR_Texture* /*aTexture*/, s32* /*aPitchOut*/, void** /*aPointerOut*/) { return false; }
void QR_Render::UnlockTextureForRead(QR_Texture* /*aTexture*/) {}
bool QR_Render::CopyRenderTargetToTexture(QR_Texture* /*aSource*/, QR_Texture* /*aDestination*/) { return false; }
bool QR_Render::SupportExtraScreen(s32 /*aMonitor*/) { return false; }
s32 QR_Render::CreateExtraScreen(s32 /*aMonitor*/) { return -1; }
void QR_Render::ReleaseScreen(s32 /*aScreenIndex*/) {}
bool QR_Render::SelectScreen(s32 /*aScreenIndex*/) { return false; }
bool QR_Render::SupportsDX10Features() { return false; }
bool QR_Render::SetExtraScreenSource(QR_Texture* /*aTexture*/) { return false; }
bool QR_Render::EnableExtraScreenSource(bool /*anOnFlag*/) { return false; }
bool QR_Render::ResolveScreen(bool /*aFlag*/, bool /*aCopyFlag*/) { return true; }
void QR_Render::SetCursorPosition(s32 /*aX*/, s32 /*aY*/) {}
void QR_Render::PresentExtraScreens() {}
void QR_Render::UpdateWindowPlacement() {}
void QR_Render::AltTabApp(bool /*anActiveFlag*/) {}
void QR_Render::ForceDeviceRestore() {}

// Examples: a 1280 x 720 window gives 1.78 whatever display ratio is configured. In full screen
// with a configured ratio of 5.33, a 1920 x 1080 picture gives its own 1.78, while 5760 x 1080
// gives the configured 5.33. Without a renderer there is no render size, so the configured ratio
// is the answer.
f32 QR_Render::GetAspectRatio()
{
	const QR_Render* renderer = ourRenderer;
	f32 ratio = ourDisplayAspectRatio;
	if (!renderer)
		return ratio;
	const QR_RenderSettings& settings = renderer->mySettings;
	f32 renderRatio = f32(settings.myWidth) / f32(settings.myHeight);
	if (!settings.myFullscreen)
		return renderRatio;
	if (ratio >= 3.0f && renderRatio < 3.0f)
		return renderRatio;
	return ratio;
}

// The order matters. The texture task stops first, so its worker cannot use the device while
// Shutdown releases it; its pointer is nulled so that the destructor does not delete it again.
void QR_Render::DestroyRenderer()
{
	QR_Render* renderer = ourRenderer;
	if (!renderer)
		return;
	if (renderer->myTextureTask)
	{
		renderer->myTextureTask->Stop();
		delete renderer->myTextureTask;
		renderer->myTextureTask = nullptr;
	}
	// Shutdown is a separate call before the delete because the base destructor could no longer
	// reach the back end's override.
	renderer->Shutdown();
	delete renderer;
	// The global pointer stays set during Shutdown and the delete, so code they run can still
	// reach the renderer. It is cleared before the hook, which therefore sees no renderer, and a
	// second DestroyRenderer returns at once.
	ourRenderer = nullptr;
	if (ourDestroyedHook)
		ourDestroyedHook();
}
