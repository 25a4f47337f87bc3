// QR_RenderDummy: the renderer without a device, used where no graphics
// device may or need be opened (dedicated servers, tools, headless runs and
// CI). It keeps the whole renderer interface working so that maps, models,
// surfaces, textures and meshes load unchanged: buffers live on the heap,
// locks hand out heap blocks that the draws free again, textures read only
// their DDS header (QR_DdsFile) to know their size and count their memory,
// surfaces are read in the version-1 format (QR_SurfaceVersion1.h), and
// everything that would touch a device does nothing.
//
// Creation: Register puts Construct and Open into the renderer factory's
// tables; QR_RenderFactory::CreateRenderer then makes it for every type
// other than the two device types. Open builds the "DUMMY" adapter list
// when a request is given and loads what is listed already (meshes,
// textures, surfaces).
//
// Release sequence (Shutdown, Update, Resize): the resource callbacks with
// phase 0, SetRenderTarget(null), QR_Mesh::ReleaseAll,
// QR_VertexShader::ReleaseAll, QR_Texture::ReleaseAll, QR_Surface::
// ReleaseAll, ReleaseAllBuffers. Reload sequence: QR_VertexShader::
// ReloadAll, ReloadAllVertexBuffers (the fill callbacks), QR_Texture::
// ReloadAll, QR_Surface::ReloadAll, QR_Mesh::ReloadAll, the resource
// callbacks with phase 1; false at the first failure.
//
// Vertex shaders: Init, Update and Resize each make a new pair of
// device-less shaders, "NORMAL_MESH" (the default shader from then on) and
// "PELRANE_GETY"; the renderer's reference to the previous pair is dropped
// (a shader still referenced by a mesh lives on until that reference goes).
//
// Threads: the thread that owns the renderer; the texture-loading thread
// may run LoadSpecialTexture and PrepareTexture (the memory statistic is
// atomic). Buffer lock blocks belong to their buffer.
#pragma once

#include "QR_Render.h"

#include <atomic>

struct QR_AdapterRequest;

// The heap buffers: no device part (Setup and Release do nothing, the
// created flag stays off); a lock hands out a block that the next lock, the
// unlock, a draw of the buffer or the destructor frees.
template <class Base>
class QR_DummyHeapBuffer : public Base
{
public:
	using Base::Base;
	~QR_DummyHeapBuffer() override { delete[] myLockBlock; }
	void Release() override {}
	bool Setup() override { return true; }
	void FreeBlock()
	{
		delete[] myLockBlock;
		myLockBlock = nullptr;
	}

	u8* myLockBlock = nullptr;
};

using QR_DummyIndexBuffer = QR_DummyHeapBuffer<QR_IndexBuffer>;
using QR_DummyVertexBuffer = QR_DummyHeapBuffer<QR_VertexBuffer>;

class QR_RenderDummy : public QR_Render
{
public:
	// Sets the renderer type QR_RENDERER_NO_DEVICE; DDS files load directly.
	QR_RenderDummy();
	// Destroys the expression context and the current shader pair.
	~QR_RenderDummy() override;

	// The factory's constructor and set-up of this type (QR_RenderFactory).
	static QR_Render* Construct();
	// With a request, the adapter list: one adapter "DUMMY" (both flags set)
	// with one mode list "DUMMY" of 800 x 600 x 32. Then the expression
	// context, QR_Mesh::ReleaseAll and ReloadAll, QR_Texture::ReleaseAll and
	// ReloadAll, QR_Surface::ReloadAll; false at the first failure.
	[[nodiscard]] static bool Open(QR_Render* aRender, const QR_AdapterRequest* aRequest);
	// Registers Construct and Open with the factory.
	static void Register();

	// Process-wide statistics (read by the performance displays and tests).
	static inline std::atomic<u64> ourTextureMemory{0}; // bytes PrepareTexture counted
	static inline s32 ourBegunSceneCount = 0;
	static inline s32 ourDrawCallCount = 0;
	// The vertex buffers a draw binds (the drawing code sets it before a
	// draw of more than one stream); the draws free the lock blocks of that
	// many streams.
	static inline s32 ourVertexStreamCount = 1;
	// The current pair of device-less shaders; null before Init.
	static inline QR_VertexShader* ourNormalMeshShader = nullptr;
	static inline QR_VertexShader* ourGetYShader = nullptr;
	// The block LockTexture hands out (one at a time).
	static inline u8* ourTextureLockBlock = nullptr;

	void Shutdown() override;
	// Nothing: heap buffers have no device part.
	void ReleaseAllBuffers() override;
	// The fill callback of every listed index buffer, then of every listed
	// vertex buffer; false at the first false.
	[[nodiscard]] bool ReloadAllVertexBuffers() override;
	// Frees the buffer's previous block and hands out a new one of count x
	// stride bytes; base vertex 0.
	[[nodiscard]] bool LockDynamicVertexBuffer(QR_VertexBuffer* aBuffer, void** aPointerOut, s32 aVertexCount,
		s32* aFirstVertexOut) override;
	[[nodiscard]] bool LockDynamicBuffers(QR_VertexBuffer* aVertexBuffer, QR_IndexBuffer* anIndexBuffer,
		void** aVertexPointerOut, s32 aVertexCount, u16** anIndexPointerOut, s32 anIndexCount,
		s32* aBaseVertexOut) override;
	// Settings in, a new shader pair, settings back, the dynamic buffers
	// (0x10000 indices, 0x80000 bytes), then the base.
	[[nodiscard]] bool Init(QR_RenderSettings& aSettings) override;
	[[nodiscard]] bool Update(QR_RenderSettings& aSettings) override;
	// The same size stores the position only; another size runs the release
	// sequence, stores position and size, makes a shader pair and reloads.
	[[nodiscard]] bool Resize(s32 aX, s32 aY, s32 aWidth, s32 aHeight) override;
	[[nodiscard]] bool ReadBackBuffer(u32* aDestination, bool aFrontBufferFlag) override;
	// With aDirectFlag only the folders of the path are made (true);
	// otherwise the base's screenshot.
	[[nodiscard]] bool SaveScreenshot(const char* aPath, bool aDirectFlag, bool aBackBufferFlag) override;
	[[nodiscard]] bool CaptureFrame(u8* aDestination) override;
	[[nodiscard]] bool BeginDraw(bool aBeginSceneFlag) override;
	void EndDraw(bool anEndSceneFlag) override;
	// Counts the scene.
	[[nodiscard]] bool BeginScene() override;
	void EndScene() override;
	void Clear(const s32 aRect[4], u32 aFlags, u32 aColor, f32 aDepth, u32 aStencil) override;
	// Adds width x height x 4 bytes (one level) or width x height x 16 / 3
	// (a full chain) to ourTextureMemory.
	[[nodiscard]] bool PrepareTexture(QR_Texture* aTexture, const u32* const* aLevels, s32 aLevelCount,
		s32 anAlphaKind) override;
	void ReleaseTexture(QR_Texture* aTexture) override;
	// Reads "<aName>.dds" through QR_DdsFile (refused: texture flag
	// QR_TEXTURE_NO_DDS, a missing or damaged file): the full size, the kept
	// levels by the texture quality (all with QR_TEXTURE_NO_SKIP,
	// QR_TEXTURE_EXACT_SIZE or QR_TEXTURE_NO_SKIP_2), the alpha kind by the
	// format, then PrepareTexture with the kept level count.
	[[nodiscard]] bool LoadSpecialTexture(QR_Texture* aTexture, const char* aName) override;
	// The version-1 surface reader.
	[[nodiscard]] bool LoadSurface(QR_Surface* aSurface) override;
	void ReleaseSurface(QR_Surface* aSurface) override;
	[[nodiscard]] bool PrepareSurfacePass(QR_Surface* aSurface, QR_SurfacePass* aPass) override;
	void ReleaseSurfacePass(QR_SurfacePass* aPass) override;
	// Remembers the instance as the current one and the colour's alpha.
	void SetObjectConstants(QR_SurfaceInstance* anInstance, u32 aColor, f32 aTime, s32 aStage) override;
	void SelectTexture(QR_Texture* aTexture, s32 aStage) override;
	// Hands out width x height x 4 bytes as the texture lock block, pitch the
	// width; false for a texture without a size.
	[[nodiscard]] bool LockTexture(QR_Texture* aTexture, void** aPointerOut, s32* aPitchOut, s32 aLevel) override;
	void UnlockTexture(QR_Texture* aTexture, s32 aLevel) override;
	void UploadTexture(QR_Texture* aTexture, const u32* aPixels) override;
	bool SetRenderStates(const QR_RenderStates& aStates, s32 aMask) override;
	// Refuses a texture without QR_TEXTURE_RENDER_TARGET; else it (or null,
	// the back buffer) becomes the render target.
	[[nodiscard]] bool SetRenderTarget(QR_Texture* aTexture, bool aUseDepthFlag, bool aForceFlag) override;
	QR_IndexBuffer* CreateIndexBuffer(s32 anIndexCount, bool aStaticFlag, QR_BufferFillFunction aFillFunction,
		void* aUserValue) override;
	void ReleaseIndexBuffer(QR_IndexBuffer* aBuffer) override;
	// A block of aCount (-1: the whole buffer) indices; false for a negative
	// count.
	[[nodiscard]] bool LockIndexBuffer(QR_IndexBuffer* aBuffer, u16** aPointerOut, s32 aFirstIndex,
		s32 aCount) override;
	void UnlockIndexBuffer(QR_IndexBuffer* aBuffer) override;
	QR_VertexBuffer* CreateVertexBuffer(s32 aStride, s32 aVertexCount, bool aStaticFlag,
		QR_BufferFillFunction aFillFunction, void* aUserValue) override;
	void ReleaseVertexBuffer(QR_VertexBuffer* aBuffer) override;
	// A block of aCount (-1: size / stride) vertices.
	[[nodiscard]] bool LockVertexBuffer(QR_VertexBuffer* aBuffer, void** aPointerOut, s32 aFirstVertex, s32 aCount,
		bool anAppendFlag) override;
	void UnlockVertexBuffer(QR_VertexBuffer* aBuffer) override;
	// Frees the lock blocks of the bound streams; a non-zero count is one draw call.
	void DrawVertexBuffer(QR_VertexBuffer* const* aStreams, s32 aType, s32 aVertexCount) override;
	// Nothing for a zero count; else frees the lock blocks of the streams and
	// the index buffer and counts one draw call.
	void DrawIndexedVertexBuffer(QR_VertexBuffer* const* aStreams, QR_IndexBuffer* anIndexBuffer, s32 aType,
		s32 aVertexCount, s32 aPrimitiveCount) override;
	void DrawIndexedVertexBufferRange(QR_VertexBuffer* const* aStreams, QR_IndexBuffer* anIndexBuffer, s32 aType,
		s32 aFirstVertex, s32 aVertexCount, s32 aFirstIndex, s32 aPrimitiveCount) override;
	[[nodiscard]] bool ReserveDynamicIndexBuffer(s32 anIndexCount) override;
	// A missing or smaller buffer is replaced by one of aByteCount bytes
	// (stride 1); a larger one stays.
	[[nodiscard]] bool ReserveDynamicVertexBuffer(s32 aByteCount) override;
	s32 CreateOcclusionQuery() override;
	void ReleaseOcclusionQuery(s32 anIndex) override;
	void BeginOcclusionQuery(s32 anIndex) override;
	void EndOcclusionQuery(s32 anIndex) override;
	s32 GetOcclusionQueryResult(s32 anIndex) override;
	[[nodiscard]] bool SaveTexture(QR_Texture* aTexture, const char* aPath) override;

private:
	// Steps of the release and reload sequences (see the file comment).
	void PrivRelease();
	[[nodiscard]] bool PrivReload();
	// A new shader pair replaces the current one.
	static void PrivCreateShaders();
	static void PrivDestroyShaders();
};
