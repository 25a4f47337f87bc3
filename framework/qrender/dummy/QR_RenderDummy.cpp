// QR_RenderDummy: the renderer without a device (see the header).
#include "QR_RenderDummy.h"

#include "QF_File.h"
#include "QR_D3DVS_NormalMesh.h"
#include "QR_DdsFile.h"
#include "QR_Expression.h"
#include "QR_FrameScratch.h"
#include "QR_Mesh.h"
#include "QR_RenderD3D.h"
#include "QR_RenderFactory.h"
#include "QR_Surface.h"
#include "QR_SurfaceVersion1.h"
#include "QR_Texture.h"

#include <climits>
#include <cstring>

namespace
{
	// The index value counts indices while the vertex value counts bytes: Init hands it to
	// ReserveDynamicVertexBuffer, which makes a buffer of stride 1.
	enum : s32
	{
		DYNAMIC_INDEX_COUNT = 0x10000,
		DYNAMIC_VERTEX_BYTES = 0x80000,
		ADAPTER_WIDTH = 800,
		ADAPTER_HEIGHT = 600,
		ADAPTER_BIT_DEPTH = 32,
	};

	// A lock block of aBytes (at least one byte, so that a lock of nothing
	// still answers a pointer); null when the size is negative.
	u8* PrivNewBlock(s64 aBytes)
	{
		// Callers widen the count to s64 before multiplying, so a negative count arrives here as a
		// negative size and not as a huge size_t. A lock of -5 indices asks for -10 bytes, gets
		// null and reports false.
		if (aBytes < 0)
			return nullptr;
		// The bytes are not initialised, so whoever locks must write what it wants to read back.
		return new u8[size_t(aBytes > 0 ? aBytes : 1)];
	}

	// Every buffer of this renderer is a QR_DummyIndexBuffer or QR_DummyVertexBuffer.
	QR_DummyIndexBuffer* PrivIndexBuffer(QR_IndexBuffer* aBuffer)
	{
		// The cast is unchecked. It holds because the Create and Reserve methods below make no
		// other buffer class; a buffer of another kind must not be passed to this renderer.
		return static_cast<QR_DummyIndexBuffer*>(aBuffer);
	}

	QR_DummyVertexBuffer* PrivVertexBuffer(QR_VertexBuffer* aBuffer)
	{
		return static_cast<QR_DummyVertexBuffer*>(aBuffer);
	}

	// Reads ourVertexStreamCount entries, so the array must hold at least that many pointers. A
	// null array and null entries are accepted and skipped.
	void PrivFreeStreams(QR_VertexBuffer* const* aStreams)
	{
		for (s32 stream = 0; aStreams && stream < QR_RenderDummy::ourVertexStreamCount; ++stream)
			if (aStreams[stream])
				PrivVertexBuffer(aStreams[stream])->FreeBlock();
	}

	// The entry every device-less shader hands out: a token, never read.
	QR_VertexShaderEntry ourDummyEntry;

	// A vertex shader that selects, draws and prepares nothing.
	class QR_DummyVShader : public QR_VertexShader
	{
	public:
		explicit QR_DummyVShader(const char* aName) : QR_VertexShader(aName, 0) {}

		// One static entry serves every key. That is why ReleaseCompiledShader has nothing to
		// free, and why the entry's address must not be used to tell keys apart.
		QR_VertexShaderEntry* GetCompiledShader(const QR_VertexShaderKey& /*aKey*/) override { return &ourDummyEntry; }
		void ReleaseCompiledShader(QR_VertexShaderEntry* /*anEntry*/) override {}
		bool Activate(QR_VertexShaderEntry* /*anEntry*/) override { return true; }
		bool SetConstants(const QR_DrawObjectRecord* /*anObject*/) override { return true; }
		bool AddMesh(QR_Mesh* /*aMesh*/) override { return true; }
		bool DrawMesh(QR_Mesh* /*aMesh*/, f32 /*aDistance*/, u32 /*aRandom*/) override { return true; }
		// No vertex data is kept for a device that does not exist.
		void GetVertexPosition(const QR_Mesh* /*aMesh*/, s32 /*anIndex*/, f32 aPositionOut[3]) override
		{
			aPositionOut[0] = aPositionOut[1] = aPositionOut[2] = 0.0f;
		}
	};
}

QR_RenderDummy::QR_RenderDummy()
{
	// The type is shared by all renderers, so constructing this one overwrites whatever an earlier
	// renderer left there.
	ourRendererType = QR_RENDERER_NO_DEVICE;
	// Textures come straight from their DDS headers.
	mySupportsDXT5Flag = true;
}

QR_RenderDummy::~QR_RenderDummy()
{
	QR_ExpContext::Destroy();
	PrivDestroyShaders();
	delete[] ourTextureLockBlock;
	// The pointer is static and outlives the renderer. Left dangling, it would be freed a second
	// time by the first LockTexture of the next renderer.
	ourTextureLockBlock = nullptr;
}

QR_Render* QR_RenderDummy::Construct()
{
	return new QR_RenderDummy();
}

bool QR_RenderDummy::Open(QR_Render* aRender, const QR_AdapterRequest* aRequest)
{
	if (aRequest)
	{
		QR_DisplayAdapter* adapter = new QR_DisplayAdapter;
		adapter->myName = new char[6];
		// Six bytes are the five letters and the terminator, which memcpy takes along from the
		// literal.
		std::memcpy(adapter->myName, "DUMMY", 6);
		adapter->myFirstFlag = true;
		adapter->mySecondFlag = true;
		QR_DisplayModeList* modes = new QR_DisplayModeList;
		modes->myName = new char[6];
		std::memcpy(modes->myName, "DUMMY", 6);
		modes->myModes.push_back({ADAPTER_WIDTH, ADAPTER_HEIGHT, ADAPTER_BIT_DEPTH});
		adapter->myModeLists.push_back(modes);
		aRender->myDisplayAdapters.push_back(adapter);
	}
	// Made with or without a request; the destructor is its counterpart.
	QR_ExpContext::Create();
	// Meshes can exist before the renderer does. What they prepared earlier is released first,
	// then they are prepared again with this renderer in place.
	QR_Mesh::ReleaseAll();
	if (!QR_Mesh::ReloadAll())
		return false;
	QR_Texture::ReleaseAll();
	if (!QR_Texture::ReloadAll())
		return false;
	return QR_Surface::ReloadAll();
}

void QR_RenderDummy::Register()
{
	// Both entries must be set before the factory is asked for a renderer: the table slot makes
	// the object, the separate Open pointer sets it up.
	QR_RenderFactory::ourConstructors[QR_RENDERER_NO_DEVICE] = &QR_RenderDummy::Construct;
	QR_RenderFactory::ourNoDeviceOpen = &QR_RenderDummy::Open;
}

void QR_RenderDummy::PrivCreateShaders()
{
	// The new pair is allocated while the old one is still referenced, so neither new shader can
	// land on the address of an old one.
	QR_VertexShader* normalMesh = new QR_DummyVShader("NORMAL_MESH");
	QR_VertexShader* getY = new QR_DummyVShader("PELRANE_GETY");
	PrivDestroyShaders();
	ourNormalMeshShader = normalMesh;
	ourGetYShader = getY;
}

void QR_RenderDummy::PrivDestroyShaders()
{
	// The null checks let this run before the first Init, and clearing the pointers below makes a
	// second call harmless. Release gives up one reference only, so a shader held elsewhere
	// survives.
	if (ourNormalMeshShader)
		ourNormalMeshShader->Release();
	if (ourGetYShader)
		ourGetYShader->Release();
	ourNormalMeshShader = nullptr;
	ourGetYShader = nullptr;
}

void QR_RenderDummy::PrivRelease()
{
	// The callbacks come first, while meshes, textures and surfaces are still loaded. The render
	// target is cleared next, so that myRenderTarget does not go on naming a texture whose
	// contents are released below.
	CallResourceCallbacksReleased();
	(void)SetRenderTarget(nullptr, true, false);
	// Meshes go before the shaders because releasing a mesh hands its compiled entry back through
	// its shader's ReleaseCompiledShader.
	QR_Mesh::ReleaseAll();
	QR_VertexShader::ReleaseAll();
	QR_Texture::ReleaseAll();
	QR_Surface::ReleaseAll();
	ReleaseAllBuffers();
}

bool QR_RenderDummy::PrivReload()
{
	// The chain stops at the first false and undoes nothing. Shaders come before meshes, since
	// preparing a mesh calls its shader's AddMesh. If a fill callback fails, for instance,
	// textures, surfaces and meshes stay released and the phase 1 callbacks are not called.
	return QR_VertexShader::ReloadAll() && ReloadAllVertexBuffers() && QR_Texture::ReloadAll()
		&& QR_Surface::ReloadAll() && QR_Mesh::ReloadAll() && CallResourceCallbacksRecreated();
}

void QR_RenderDummy::Shutdown()
{
	// The shader pair and the expression context stay alive here; they go with the destructor.
	PrivRelease();
}

void QR_RenderDummy::ReleaseAllBuffers() {}

bool QR_RenderDummy::ReloadAllVertexBuffers()
{
	// Both lists run from the newest buffer to the oldest, as creation puts each at the head. The
	// link is read after the callback returns, so a callback must not release its own buffer. The
	// two dynamic buffers are in neither list and are not refilled.
	for (QR_IndexBuffer* buffer = myIndexBuffers; buffer; buffer = buffer->myNext)
		if (buffer->myFillFunction && !buffer->myFillFunction(buffer->myUserValue))
			return false;
	for (QR_VertexBuffer* buffer = myVertexBuffers; buffer; buffer = buffer->myNext)
		if (buffer->myFillFunction && !buffer->myFillFunction(buffer->myUserValue))
			return false;
	return true;
}

bool QR_RenderDummy::LockDynamicVertexBuffer(QR_VertexBuffer* aBuffer, void** aPointerOut, s32 aVertexCount,
	s32* aFirstVertexOut)
{
	QR_DummyVertexBuffer* buffer = PrivVertexBuffer(aBuffer);
	buffer->FreeBlock();
	// The stride is read at this moment, so it must already be that of the vertices to come: 3
	// vertices of stride 20 give 60 bytes. The block follows the request, not the buffer's mySize.
	buffer->myLockBlock = PrivNewBlock(s64(aVertexCount) * buffer->myStride);
	*aPointerOut = buffer->myLockBlock;
	if (aFirstVertexOut)
		*aFirstVertexOut = 0;
	return buffer->myLockBlock != nullptr;
}

bool QR_RenderDummy::LockDynamicBuffers(QR_VertexBuffer* aVertexBuffer, QR_IndexBuffer* anIndexBuffer,
	void** aVertexPointerOut, s32 aVertexCount, u16** anIndexPointerOut, s32 anIndexCount, s32* aBaseVertexOut)
{
	// The result is kept instead of returned at once, so the index side is locked and both out
	// pointers are written even when the vertex lock fails.
	const bool vertexFlag = LockDynamicVertexBuffer(aVertexBuffer, aVertexPointerOut, aVertexCount, aBaseVertexOut);
	QR_DummyIndexBuffer* indices = PrivIndexBuffer(anIndexBuffer);
	indices->FreeBlock();
	indices->myLockBlock = PrivNewBlock(s64(anIndexCount) * 2);
	*anIndexPointerOut = reinterpret_cast<u16*>(indices->myLockBlock);
	return vertexFlag && indices->myLockBlock;
}

bool QR_RenderDummy::Init(QR_RenderSettings& aSettings)
{
	mySettings = aSettings;
	PrivCreateShaders();
	aSettings = mySettings;
	// The base runs last, when the shader pair and both dynamic buffers are in place.
	if (!ReserveDynamicIndexBuffer(DYNAMIC_INDEX_COUNT) || !ReserveDynamicVertexBuffer(DYNAMIC_VERTEX_BYTES))
		return false;
	return QR_Render::Init(aSettings);
}

bool QR_RenderDummy::Update(QR_RenderSettings& aSettings)
{
	// The release runs under the old settings and the reload under the new ones;
	// LoadSpecialTexture, for one, reads the texture quality from mySettings while textures
	// reload.
	PrivRelease();
	mySettings = aSettings;
	PrivCreateShaders();
	aSettings = mySettings;
	return PrivReload();
}

bool QR_RenderDummy::Resize(s32 aX, s32 aY, s32 aWidth, s32 aHeight)
{
	// Compared before anything is stored, because the release for a new size must run while
	// mySettings still holds the old one.
	const bool sameSizeFlag = aWidth == mySettings.myWidth && aHeight == mySettings.myHeight;
	if (!sameSizeFlag)
		PrivRelease();
	mySettings.myWindowX = aX;
	mySettings.myWindowY = aY;
	if (sameSizeFlag)
		return true;
	mySettings.myWidth = aWidth;
	mySettings.myHeight = aHeight;
	PrivCreateShaders();
	return PrivReload();
}

// Reports success but leaves the destination untouched, so the caller must have filled the pixels
// beforehand if it means to use them.
bool QR_RenderDummy::ReadBackBuffer(u32* /*aDestination*/, bool /*aFrontBufferFlag*/) { return true; }

bool QR_RenderDummy::SaveScreenshot(const char* aPath, bool aDirectFlag, bool /*aBackBufferFlag*/)
{
	if (aDirectFlag)
	{
		(void)QF_File::CreatePath(aPath);
		return true;
	}
	// The caller's back-buffer flag is dropped; the base gets false for both flags.
	return QR_Render::SaveScreenshot(aPath, false, false);
}

// Unlike ReadBackBuffer this reports failure, so a caller knows that no frame was delivered.
bool QR_RenderDummy::CaptureFrame(u8* /*aDestination*/) { return false; }

bool QR_RenderDummy::BeginDraw(bool aBeginSceneFlag)
{
	if (aBeginSceneFlag)
		(void)BeginScene();
	return true;
}

void QR_RenderDummy::EndDraw(bool anEndSceneFlag)
{
	if (anEndSceneFlag)
		EndScene();
}

bool QR_RenderDummy::BeginScene()
{
	++ourBegunSceneCount;
	// Scratch memory taken in the previous scene is handed out anew from here on, so pointers to
	// it must not be kept across scenes.
	QR_FrameScratch::Reset();
	return true;
}

void QR_RenderDummy::EndScene() {}
void QR_RenderDummy::Clear(const s32* /*aRect*/, u32 /*aFlags*/, u32 /*aColor*/, f32 /*aDepth*/, u32 /*aStencil*/) {}

bool QR_RenderDummy::PrepareTexture(QR_Texture* aTexture, const u32* const* /*aLevels*/, s32 aLevelCount,
	s32 /*anAlphaKind*/)
{
	// Sizes come from file headers: 64-bit products, no overflow.
	const u64 width = aTexture->myWidth > 0 ? u64(aTexture->myWidth) : 0;
	const u64 height = aTexture->myHeight > 0 ? u64(aTexture->myHeight) : 0;
	// Each level has a quarter of the pixels of the one before, so a chain sums to about 4/3 of
	// its first level, and 4 bytes x 4/3 is 16/3. A 64 x 64 texture counts 16384 bytes alone and
	// 65536 / 3 = 21845 with its chain. Any count from 2 up is taken as a whole chain, and
	// compressed formats count 4 bytes a pixel too.
	const u64 bytes = aLevelCount < 2 ? width * height * 4 : width * height * 16 / 3;
	// A running total: ReleaseTexture subtracts nothing, and a texture that is loaded again is
	// counted again. Compare two readings to measure a load.
	ourTextureMemory.fetch_add(bytes);
	return true;
}

void QR_RenderDummy::ReleaseTexture(QR_Texture* /*aTexture*/) {}

bool QR_RenderDummy::LoadSpecialTexture(QR_Texture* aTexture, const char* aName)
{
	if (aTexture->myFlags & QR_TEXTURE_NO_DDS)
		return false;
	QF_File local;
	QF_File* file = QR_DdsFile::Open(aName, local);
	QR_DdsHeader header;
	// The texture is first written after this check, so a refused file leaves its size, format and
	// alpha kind as they were and counts no memory.
	if (!file || !QR_DdsFile::ReadHeader(file->GetData(), file->GetSize(), aName, header))
		return false;
	// The source size stays that of the file, while myWidth and myHeight below become those of the
	// largest kept level.
	aTexture->mySourceWidth = header.myWidth;
	aTexture->mySourceHeight = header.myHeight;
	switch (header.myFormat)
	{
	case QR_DDS_V8U8:
		aTexture->myAlphaKind = QR_ALPHA_OPAQUE;
		break;
	// DXT1 only turns a requested blend into opaque; any other kind the caller asked for stays.
	// The default case below does the reverse and forces blend, even on a texture requested as
	// opaque.
	case QR_DDS_DXT1:
		if (aTexture->myAlphaKind == QR_ALPHA_BLEND)
			aTexture->myAlphaKind = QR_ALPHA_OPAQUE;
		break;
	default:
		aTexture->myAlphaKind = QR_ALPHA_BLEND;
		break;
	}
	const bool keepAllFlag =
		(aTexture->myFlags & (QR_TEXTURE_NO_SKIP | QR_TEXTURE_EXACT_SIZE | QR_TEXTURE_NO_SKIP_2)) != 0;
	// A 256 x 64 file with 9 levels at quality 1 gives 128 x 32 with 8 levels; with keepAllFlag
	// set it stays 256 x 64 with 9.
	const QR_DdsLevels levels = QR_DdsFile::PickLevels(header, mySettings.myTextureQuality, -1, keepAllFlag, INT_MAX);
	aTexture->myWidth = levels.myWidth;
	aTexture->myHeight = levels.myHeight;
	aTexture->myFormat = header.myFormat;
	// No pixels are passed because PrepareTexture only reads the size and the level count. The
	// call is virtual, so a derived renderer sees the kept count.
	return PrepareTexture(aTexture, nullptr, levels.myCount, 0);
}

bool QR_RenderDummy::LoadSurface(QR_Surface* aSurface)
{
	return QR_LoadSurfaceVersion1(aSurface);
}

void QR_RenderDummy::ReleaseSurface(QR_Surface* /*aSurface*/) {}
bool QR_RenderDummy::PrepareSurfacePass(QR_Surface* /*aSurface*/, QR_SurfacePass* /*aPass*/) { return true; }
void QR_RenderDummy::ReleaseSurfacePass(QR_SurfacePass* /*aPass*/) {}

void QR_RenderDummy::SetObjectConstants(QR_SurfaceInstance* anInstance, u32 aColor, f32 /*aTime*/, s32 /*aStage*/)
{
	QR_SurfaceInstance::ourCurrentInstance = anInstance;
	// The alpha goes into the static of QR_RenderD3D, so code that reads it there works with this
	// renderer too. The shift is unsigned and gives 0 to 255: 0x80FFFFFF stores 128.
	QR_RenderD3D::ourCurrentAlpha = s32(aColor >> 24);
}

void QR_RenderDummy::SelectTexture(QR_Texture* /*aTexture*/, s32 /*aStage*/) {}

bool QR_RenderDummy::LockTexture(QR_Texture* aTexture, void** aPointerOut, s32* aPitchOut, s32 /*aLevel*/)
{
	*aPointerOut = nullptr;
	if (aTexture->myWidth <= 0 || aTexture->myHeight <= 0)
		return false;
	// There is one block for all textures, so a second lock ends the first one's pointer,
	// whichever texture it was for. The level is ignored: the block always has the texture's full
	// size. The pitch counts pixels, not bytes: 64 for a row of 256 bytes.
	delete[] ourTextureLockBlock;
	ourTextureLockBlock = PrivNewBlock(s64(aTexture->myWidth) * aTexture->myHeight * 4);
	*aPointerOut = ourTextureLockBlock;
	*aPitchOut = aTexture->myWidth;
	return true;
}

void QR_RenderDummy::UnlockTexture(QR_Texture* /*aTexture*/, s32 /*aLevel*/)
{
	delete[] ourTextureLockBlock;
	ourTextureLockBlock = nullptr;
}

void QR_RenderDummy::UploadTexture(QR_Texture* /*aTexture*/, const u32* /*aPixels*/) {}
bool QR_RenderDummy::SetRenderStates(const QR_RenderStates& /*aStates*/, s32 /*aMask*/) { return true; }

bool QR_RenderDummy::SetRenderTarget(QR_Texture* aTexture, bool /*aUseDepthFlag*/, bool /*aForceFlag*/)
{
	if (aTexture && !(aTexture->myFlags & QR_TEXTURE_RENDER_TARGET))
		return false;
	// A bare pointer without a reference: the target must be changed before its texture goes away.
	// A refusal above leaves the current target in place.
	myRenderTarget = aTexture;
	return true;
}

QR_IndexBuffer* QR_RenderDummy::CreateIndexBuffer(s32 anIndexCount, bool aStaticFlag,
	QR_BufferFillFunction aFillFunction, void* aUserValue)
{
	QR_IndexBuffer* buffer = new QR_DummyIndexBuffer(anIndexCount, aStaticFlag, aFillFunction, aUserValue);
	buffer->myNext = myIndexBuffers;
	myIndexBuffers = buffer;
	return buffer;
}

void QR_RenderDummy::ReleaseIndexBuffer(QR_IndexBuffer* aBuffer)
{
	// Walking the links and not the buffers lets the head be unlinked like any other entry. A
	// buffer that is in no list, or null, falls through to the delete unchanged.
	for (QR_IndexBuffer** link = &myIndexBuffers; *link; link = &(*link)->myNext)
		if (*link == aBuffer)
		{
			*link = aBuffer->myNext;
			break;
		}
	delete aBuffer;
}

bool QR_RenderDummy::LockIndexBuffer(QR_IndexBuffer* aBuffer, u16** aPointerOut, s32 /*aFirstIndex*/, s32 aCount)
{
	QR_DummyIndexBuffer* buffer = PrivIndexBuffer(aBuffer);
	// Only -1 means the whole buffer; other negative counts fail in PrivNewBlock. The first index
	// is ignored, so the pointer stands for the first locked index and not for the start of the
	// buffer.
	const s32 count = aCount == -1 ? buffer->myIndexCount : aCount;
	buffer->FreeBlock();
	buffer->myLockBlock = PrivNewBlock(s64(count) * 2);
	*aPointerOut = reinterpret_cast<u16*>(buffer->myLockBlock);
	return buffer->myLockBlock != nullptr;
}

void QR_RenderDummy::UnlockIndexBuffer(QR_IndexBuffer* aBuffer)
{
	PrivIndexBuffer(aBuffer)->FreeBlock();
}

QR_VertexBuffer* QR_RenderDummy::CreateVertexBuffer(s32 aStride, s32 aVertexCount, bool aStaticFlag,
	QR_BufferFillFunction aFillFunction, void* aUserValue)
{
	QR_VertexBuffer* buffer =
		new QR_DummyVertexBuffer(aStride * aVertexCount, aStride, aStaticFlag, aFillFunction, aUserValue);
	buffer->myNext = myVertexBuffers;
	myVertexBuffers = buffer;
	return buffer;
}

void QR_RenderDummy::ReleaseVertexBuffer(QR_VertexBuffer* aBuffer)
{
	for (QR_VertexBuffer** link = &myVertexBuffers; *link; link = &(*link)->myNext)
		if (*link == aBuffer)
		{
			*link = aBuffer->myNext;
			break;
		}
	delete aBuffer;
}

bool QR_RenderDummy::LockVertexBuffer(QR_VertexBuffer* aBuffer, void** aPointerOut, s32 /*aFirstVertex*/, s32 aCount,
	bool /*anAppendFlag*/)
{
	QR_DummyVertexBuffer* buffer = PrivVertexBuffer(aBuffer);
	// The guard avoids a division by zero; such a buffer locks as empty and still gets a pointer.
	// Otherwise 120 bytes of stride 12 give 10 vertices.
	const s32 count = aCount == -1 ? (buffer->myStride > 0 ? buffer->mySize / buffer->myStride : 0) : aCount;
	buffer->FreeBlock();
	buffer->myLockBlock = PrivNewBlock(s64(count) * buffer->myStride);
	*aPointerOut = buffer->myLockBlock;
	return buffer->myLockBlock != nullptr;
}

void QR_RenderDummy::UnlockVertexBuffer(QR_VertexBuffer* aBuffer)
{
	PrivVertexBuffer(aBuffer)->FreeBlock();
}

void QR_RenderDummy::DrawVertexBuffer(QR_VertexBuffer* const* aStreams, s32 /*aType*/, s32 aVertexCount)
{
	// The blocks are freed before the count is looked at, so even an empty draw ends the locks.
	// The indexed draw below returns first and leaves them for the unlock or the next lock.
	PrivFreeStreams(aStreams);
	if (aVertexCount != 0)
		++ourDrawCallCount;
}

void QR_RenderDummy::DrawIndexedVertexBuffer(QR_VertexBuffer* const* aStreams, QR_IndexBuffer* anIndexBuffer,
	s32 /*aType*/, s32 aVertexCount, s32 /*aPrimitiveCount*/)
{
	if (aVertexCount == 0)
		return;
	PrivFreeStreams(aStreams);
	if (anIndexBuffer)
		PrivIndexBuffer(anIndexBuffer)->FreeBlock();
	++ourDrawCallCount;
}

void QR_RenderDummy::DrawIndexedVertexBufferRange(QR_VertexBuffer* const* aStreams, QR_IndexBuffer* anIndexBuffer,
	s32 aType, s32 /*aFirstVertex*/, s32 aVertexCount, s32 /*aFirstIndex*/, s32 aPrimitiveCount)
{
	DrawIndexedVertexBuffer(aStreams, anIndexBuffer, aType, aVertexCount, aPrimitiveCount);
}

bool QR_RenderDummy::ReserveDynamicIndexBuffer(s32 anIndexCount)
{
	// Growing only raises the count, as the buffer holds no index storage of its own; pointers to
	// it stay valid.
	if (!myDynamicIndexBuffer)
		myDynamicIndexBuffer = new QR_DummyIndexBuffer(anIndexCount, false, nullptr, nullptr);
	else if (myDynamicIndexBuffer->myIndexCount < anIndexCount)
		myDynamicIndexBuffer->myIndexCount = anIndexCount;
	return true;
}

bool QR_RenderDummy::ReserveDynamicVertexBuffer(s32 aByteCount)
{
	if (!myDynamicVertexBuffer || myDynamicVertexBuffer->mySize < aByteCount)
	{
		// Here the object itself is replaced, so a pointer to the old buffer or to its lock block
		// is dead after a growth. On the first call this deletes null, which does nothing.
		delete myDynamicVertexBuffer;
		myDynamicVertexBuffer = new QR_DummyVertexBuffer(aByteCount, 1, false, nullptr, nullptr);
	}
	return true;
}

s32 QR_RenderDummy::CreateOcclusionQuery() { return 0; }
void QR_RenderDummy::ReleaseOcclusionQuery(s32 /*anIndex*/) {}
void QR_RenderDummy::BeginOcclusionQuery(s32 /*anIndex*/) {}
void QR_RenderDummy::EndOcclusionQuery(s32 /*anIndex*/) {}
s32 QR_RenderDummy::GetOcclusionQueryResult(s32 /*anIndex*/) { return 0; }
bool QR_RenderDummy::SaveTexture(QR_Texture* /*aTexture*/, const char* /*aPath*/) { return false; }
