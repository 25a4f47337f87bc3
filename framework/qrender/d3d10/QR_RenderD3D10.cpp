// The renderer of type 2 on GL: construction, the device and the frame, the
// thread contexts, the shader-side device objects and the operations still
// to be built. Buffers, draws and queries are in QR_RenderD3D10Buffers.cpp,
// the state shadow and constants in QR_RenderD3D10States.cpp, textures in
// QR_RenderD3D10Textures.cpp, clears, copies and read-backs in
// QR_RenderD3D10Screen.cpp.
#include "QR_RenderD3D10.h"

#include "QC_Debug.h"
#include "QR_D3D10VS_CustomShader.h"
#include "QR_D3D10VS_Instance.h"
#include "QR_D3D10VS_Normalmap.h"
#include "QR_Error.h"
#include "QR_FrameScratch.h"
#include "QR_GlApi.h"
#include "QR_GlContext.h"
#include "QR_Mesh.h"
#include "QR_GlShaderBridge.h"
#include "QR_GlShaderCompiler.h"
#include "QR_RenderFactory.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_VertexElements.h"
#include "QR_VertexShaderKey.h"
#include "QR_WrapperVertexShaders.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace
{
	enum : s32
	{
		ERROR_SHADER = 3,
		ERROR_INIT = 14,
	};

	// The context Open made when none was installed; it goes with the
	// renderer.
	std::unique_ptr<QR_GlContext> theHeadlessContext;

	bool D3D10HasExtension(const char* aName)
	{
		GLint count = 0;
		glGetIntegerv(GL_NUM_EXTENSIONS, &count);
		for (GLint i = 0; i < count; ++i)
			if (std::strcmp(reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i))), aName) == 0)
				return true;
		return false;
	}

	// A software GL driver takes its per-frame command memory from the C
	// heap in blocks and frees it once the frame is drawn. By default the
	// heap then gives its free top back to the system and the next frame
	// faults every page in again: brk calls and page faults on the drawing
	// thread, most of a frame's submit time. The heap keeps up to 64 MB of
	// free top instead, once per process; blocks of 16 MB and more still get
	// mappings of their own (setting one limit ends the heap's own tuning of
	// the other).
	void D3D10KeepHeapTop()
	{
		static const bool theKeptFlag =
			mallopt(M_TRIM_THRESHOLD, 64 << 20) != 0 && mallopt(M_MMAP_THRESHOLD, 16 << 20) != 0;
		(void)theKeptFlag;
	}
}

QR_D3D10Shader::~QR_D3D10Shader()
{
	if (myProgram)
		glDeleteProgram(myProgram);
}

QR_RenderD3D10::QR_RenderD3D10()
{
	ourRendererType = QR_RENDERER_D3D10;
	ourResourcesValidFlag = false;
	ourShuttingDownFlag = false;
	myQueries.reserve(4);
}

QR_RenderD3D10::~QR_RenderD3D10()
{
	ourShuttingDownFlag = true;
	// The shared layer's destructor would reach a half-destroyed renderer.
	PrivReleaseNullTexture();
	if (ourContext && ourContext->IsCurrent())
		for (u32& query : myQueries)
			if (query)
				glDeleteQueries(1, &query);
	myQueries.clear();
	ReleaseDefaultResources(); // entries of the default shader destroyed next
	// The wrappers hold "NORMAL_MESH": they go first, so that it goes here,
	// while its device data can still be released.
	QR_DepthSortVShader::Destroy();
	QR_CameraFacingVShader::Destroy();
	QR_D3D10VS_Normalmap::Destroy();
	QR_D3D10VS_NormalMesh::Destroy();
	PrivReleaseDeviceWindow();
	if (theHeadlessContext && ourContext == theHeadlessContext.get())
	{
		ourContext = nullptr;
		theHeadlessContext.reset();
	}
}

void QR_RenderD3D10::Shutdown()
{
	PrivReleaseNullTexture();
	ReleaseDefaultResources();
	ReleaseDX(true);
}

void QR_RenderD3D10::PrivReleaseNullTexture()
{
	// Released by this back end while it can take its device data; once the
	// window's context went, its GL objects went with it.
	if (!myNullTexture)
		return;
	if (ourContext)
		(void)ourContext->MakeCurrent();
	myNullTexture->Release();
	myNullTexture = nullptr;
}

void QR_RenderD3D10::Register()
{
	QR_RenderFactory::ourConstructors[QR_RENDERER_D3D10] = &QR_RenderD3D10::Construct;
	QR_CustomShader::ourD3D10Constructor = &QR_D3D10VS_CustomShader::Construct;
	QR_RenderFactory::ourDirect3D10Probe = &QR_RenderD3D10::CanCreateDevice;
}

bool QR_RenderD3D10::CanCreateDevice()
{
	// A context of the device's kind, made and let go at once: the window
	// path's needs the window and shares the driver of the headless one.
	return QR_GlContext::CreateHeadless(false) != nullptr;
}

QR_Render* QR_RenderD3D10::Construct()
{
	return new QR_RenderD3D10();
}

bool QR_RenderD3D10::Open(const QR_AdapterRequest* aRequest)
{
	if (aRequest)
		ListAdapters();
	if (ourContext || ourWindows)
		return true; // the window path makes its context on the device window (SetupDevice)
	theHeadlessContext = QR_GlContext::CreateHeadless(QR_GlContext::ourDebugMessageHook != nullptr);
	if (!theHeadlessContext)
	{
		QC_ERROR("No headless GL context for the renderer");
		QR_SET_ERROR(ERROR_INIT);
		return false;
	}
	ourContext = theHeadlessContext.get();
	return true;
}

bool QR_RenderD3D10::SetupDX()
{
	if (!SetupDevice())
		return false;
	SetDeviceDefines();
	CreateGeneratedShaders();
	return QR_RenderD3D::SetupDX();
}

void QR_RenderD3D10::CreateGeneratedShaders()
{
	CreateClearRectShaders();
	CreateCopyShaders();
	// The generated shaders' instances: the normal map's, and the default
	// "NORMAL_MESH" unless the registry has one; then the two wrappers of
	// "NORMAL_MESH" ("CAMERA_FACING", "DEPTH_SORT") unless they exist.
	QR_D3D10VS_Normalmap::Create(*this);
	if (!QR_VertexShader::GetDefaultShader())
		QR_D3D10VS_NormalMesh::Create(*this);
	(void)QR_CameraFacingVShader::Create();
	(void)QR_DepthSortVShader::Create();
}

void QR_RenderD3D10::SetDeviceDefines()
{
	// Never chosen: a configuration tagged "DISABLE". The back buffer has
	// destination alpha, every pixel-shader model is offered, and the
	// texture-unit tags name the counts above the device's.
	AddShaderDefine("DISABLE");
	RemoveShaderDefine("DESTALPHA");
	char name[16];
	for (s32 units = 2; units <= STAGE_COUNT || units <= 8; ++units)
	{
		std::snprintf(name, sizeof(name), "%dTMU", units);
		if (units > STAGE_COUNT)
			AddShaderDefine(name);
		else
			RemoveShaderDefine(name);
	}
	static const char* const theModels[] = {"PS1.1", "PS2.0", "PS3.0", "PS4.0"};
	for (const char* model : theModels)
		RemoveShaderDefine(model);
	SetQualityDefines();
}

QR_DisplayMode QR_RenderD3D10::ChooseFullscreenMode(const std::vector<QR_DisplayMode>& aModes, s32 aWidth,
	s32 aHeight, s32 aBitDepth)
{
	const s32 bits = aBitDepth == 16 ? 32 : aBitDepth;
	const QR_DisplayMode* best = nullptr;
	for (const QR_DisplayMode& mode : aModes)
	{
		if (mode.myBitDepth != bits)
			continue;
		if (mode.myWidth == aWidth && mode.myHeight == aHeight)
			return mode;
		if (!best)
		{
			best = &mode;
			continue;
		}
		const s32 width = std::abs(mode.myWidth - aWidth);
		const s32 bestWidth = std::abs(best->myWidth - aWidth);
		if (width < bestWidth || (width == bestWidth && std::abs(mode.myHeight - aHeight) < std::abs(best->myHeight - aHeight)))
			best = &mode;
	}
	return best ? *best : QR_DisplayMode{1024, 768, bits};
}

bool QR_RenderD3D10::SetupDevice()
{
	if (!PrivMakeWindowContext() || !ourContext || !ourContext->MakeCurrent())
	{
		QR_SET_ERROR(ERROR_INIT);
		return false;
	}
	ApplyFullscreenMode();
	D3D10KeepHeapTop();
	const s32 width = mySettings.myWidth > 0 ? mySettings.myWidth : 1;
	const s32 height = mySettings.myHeight > 0 ? mySettings.myHeight : 1;
	myAntialiasedFlag = mySettings.myFSAA > 1;

	// Screen 0 without a window: a framebuffer object of the settings' size,
	// colour R8G8B8A8 and depth D24S8 as the Direct3D back buffer.
	glCreateRenderbuffers(1, &myBackBufferColour);
	glNamedRenderbufferStorage(myBackBufferColour, GL_RGBA8, width, height);
	glCreateRenderbuffers(1, &myBackBufferDepth);
	glNamedRenderbufferStorage(myBackBufferDepth, GL_DEPTH24_STENCIL8, width, height);
	glCreateFramebuffers(1, &myBackBufferFramebuffer);
	glNamedFramebufferRenderbuffer(myBackBufferFramebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, myBackBufferColour);
	glNamedFramebufferRenderbuffer(myBackBufferFramebuffer, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
		myBackBufferDepth);
	if (glCheckNamedFramebufferStatus(myBackBufferFramebuffer, GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
	{
		QC_ERROR("The back buffer's framebuffer is incomplete");
		QR_SET_ERROR(ERROR_INIT);
		return false;
	}
	PrivClearNewDepthStencil(myBackBufferFramebuffer);

	// Direct3D's conventions: depth 0 to 1, and clip-space +y at the top
	// row, so the matrices stay as they are and row 0 of every read-back is
	// the top of the picture.
	glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);

	glCreateVertexArrays(1, &myVertexArray);
	glBindVertexArray(myVertexArray);
	glCreateProgramPipelines(1, &myProgramPipeline);
	glBindProgramPipeline(myProgramPipeline);
	glCreateBuffers(1, &myConstantBuffer);
	glNamedBufferData(myConstantBuffer, CONSTANT_RING_BYTES, nullptr, GL_STREAM_DRAW);
	myConstantRingPosition = -1;
	GLint alignment = 0;
	glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
	myConstantAlignment = alignment > 0 ? alignment : 256;
	if (glGetError() != GL_NO_ERROR)
	{
		QC_ERROR("The constant buffer cannot be created");
		QR_SET_ERROR(ERROR_INIT);
		return false;
	}

	// The eight samplers: wrap-all, clamp-all, clamp U / wrap V, wrap U /
	// clamp V, each plain and anisotropic.
	if (mySettings.myAnisoFilteringValue > 15)
		mySettings.myAnisoFilteringValue = 16;
	const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
	const bool softwareFlag = IsSoftwareRasterizer(rendererName);
	const bool anisotropyFlag = !softwareFlag
		&& (D3D10HasExtension("GL_EXT_texture_filter_anisotropic") || D3D10HasExtension("GL_ARB_texture_filter_anisotropic"));
	if (softwareFlag && mySettings.myAnisoFilteringValue > 1)
		QC_LOG("Anisotropic filtering %d is left off on the software rasterizer '%s'", mySettings.myAnisoFilteringValue,
			rendererName);
	const GLenum wrapU[4] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_REPEAT};
	const GLenum wrapV[4] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_REPEAT, GL_CLAMP_TO_EDGE};
	const GLenum wrapW[4] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_REPEAT, GL_REPEAT};
	glCreateSamplers(SAMPLER_COUNT, mySamplers);
	for (s32 i = 0; i < SAMPLER_COUNT; ++i)
	{
		const s32 addressing = i / 2;
		glSamplerParameteri(mySamplers[i], GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
		glSamplerParameteri(mySamplers[i], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
		glSamplerParameteri(mySamplers[i], GL_TEXTURE_WRAP_S, GLint(wrapU[addressing]));
		glSamplerParameteri(mySamplers[i], GL_TEXTURE_WRAP_T, GLint(wrapV[addressing]));
		glSamplerParameteri(mySamplers[i], GL_TEXTURE_WRAP_R, GLint(wrapW[addressing]));
		glSamplerParameterf(mySamplers[i], GL_TEXTURE_MIN_LOD, 0.0f);
		glSamplerParameterf(mySamplers[i], GL_TEXTURE_MAX_LOD, 100.0f);
		if (anisotropyFlag && (i % 2) == 1 && mySettings.myTextureFilterMethod == 6)
			glSamplerParameterf(mySamplers[i], 0x84FE /* GL_TEXTURE_MAX_ANISOTROPY */,
				f32(mySettings.myAnisoFilteringValue > 1 ? mySettings.myAnisoFilteringValue : 1));
	}
	if (mySettings.myAnisoFilteringValue > 1)
		mySettings.myTextureFilterMethod = 6;
	for (s32 i = 0; i < 32; ++i)
		myAlphaBlendMap[i] = i;
	myAlphaBlendMap[QR_BLEND_SRC_COLOR] = QR_BLEND_SRC_ALPHA;
	myAlphaBlendMap[QR_BLEND_INV_SRC_COLOR] = QR_BLEND_INV_SRC_ALPHA;
	myAlphaBlendMap[QR_BLEND_DEST_COLOR] = QR_BLEND_DEST_ALPHA;
	myAlphaBlendMap[QR_BLEND_INV_DEST_COLOR] = QR_BLEND_INV_DEST_ALPHA;

	FillVertexShaderSettings(mySettings.myVertexShaderVersionCap);
	// Textures: block-compressed files load directly; sides up to 4096.
	mySupportsDXT5Flag = true;
	myMaxTextureSize = 4096;
	myMaxTextureAspectRatio = 4096;

	myViewport[0] = 0;
	myViewport[1] = 0;
	myViewport[2] = width;
	myViewport[3] = height;
	myViewportKnownFlag = false;
	PrivAddMainScreen(width, height);
	ClearDeviceState();
	ourResourcesValidFlag = true;
	return true;
}

void QR_RenderD3D10::FillVertexShaderSettings(s32 aVersionCap)
{
	QR_VertexShaderSettings& settings = QR_VertexShaderSettings::ourSettings;
	settings.myHLSLFlag = true;
	settings.myDeviceGeneration = 10;
	settings.myRendererType = QR_RENDERER_D3D10;
	settings.myUByte4Flag = true;
	const s32 version = aVersionCap < 0x400 ? aVersionCap : 0x400;
	if (version == QR_VertexShaderSettings::VERSION_1_1)
	{
		settings.myConstantRegisters = 96;
		settings.myVersion = QR_VertexShaderSettings::VERSION_1_1;
	}
	else if (version > 0x1FF)
	{
		settings.myConstantRegisters = MAX_VERTEX_REGISTERS;
		settings.myVersion = QR_VertexShaderSettings::VERSION_2_0;
	}
}

void QR_RenderD3D10::ClearDeviceState()
{
	glBindFramebuffer(GL_FRAMEBUFFER, myBackBufferFramebuffer);
	myCurrentTargetFramebuffer = myBackBufferFramebuffer;
	myCurrentDepthFlag = true;
	myRenderTarget = nullptr;
	glViewport(myViewport[0], myViewport[1], myViewport[2], myViewport[3]);
	glDepthRangef(myViewportDepth[0], myViewportDepth[1]);
	myViewportKnownFlag = true;
	ResetStateShadow();
	// The shadow's constants start again: the vertex shader that was current
	// uploads its constants anew at its next activation.
	QR_VertexShader::SetCurrentShader(nullptr);
}

void QR_RenderD3D10::ReleaseDX(bool aFullFlag)
{
	ourResourcesValidFlag = false;
	CallResourceCallbacksReleased();
	QR_RenderD3D::ReleaseDX(aFullFlag);
	if (ourContext && ourContext->MakeCurrent())
	{
		QR_Mesh::ReleaseAll();
		QR_VertexShader::ReleaseAll();
		ReleaseAllOcclusionQueries();
		// The textures and surface passes go with the device as well (the
		// reload makes them again); they are the global renderer's.
		ClearDeviceState();
		if (ourRenderer == this)
		{
			QR_Texture::ReleaseAll();
			QR_Surface::ReleaseAll();
		}
		ReleaseAllBuffers();
		ReleaseOwnShaders();
		PrivReleaseScreens();
		PrivReleaseDevice();
	}
	if (aFullFlag)
		PrivReleaseDeviceWindow();
}

void QR_RenderD3D10::PrivReleaseDevice()
{
	PrivWaitForLoadingThreads();
	ResetStateShadow();
	myCubes.clear();
	PrivReleaseScreenObjects();
	myTexturePool.Clean();
	myStateCache.ReleaseAll();
	glBindProgramPipeline(0);
	glBindVertexArray(0);
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	glDeleteSamplers(SAMPLER_COUNT, mySamplers);
	std::memset(mySamplers, 0, sizeof(mySamplers));
	const u32 names[] = {myConstantBuffer};
	glDeleteBuffers(1, names);
	glDeleteProgramPipelines(1, &myProgramPipeline);
	glDeleteVertexArrays(1, &myVertexArray);
	glDeleteFramebuffers(1, &myBackBufferFramebuffer);
	glDeleteRenderbuffers(1, &myBackBufferColour);
	glDeleteRenderbuffers(1, &myBackBufferDepth);
	myConstantBuffer = myProgramPipeline = myVertexArray = 0;
	myBackBufferFramebuffer = myBackBufferColour = myBackBufferDepth = 0;
	myKnownStencils.clear();
	myEnabledAttributes = 0;
}

bool QR_RenderD3D10::BeginScene()
{
	if (!ourResourcesValidFlag)
	{
		ourRestorePendingFlag = true;
		return false;
	}
	PrivWaitForLoadingThreads();
	if (myCurrentScreen > 0)
		return true; // an extra screen keeps the device state
	ClearDeviceState();
	AdvanceFrame();
	QR_FrameScratch::Reset();
	auto forget = [](QR_VertexBuffer* aBuffer) {
		if (aBuffer && !aBuffer->myStaticFlag)
		{
			static_cast<D3D10VertexBuffer*>(aBuffer)->myRingPosition = D3D10VertexBuffer::NO_RING_POSITION;
			static_cast<D3D10VertexBuffer*>(aBuffer)->myUsedBytes = 0;
		}
	};
	auto forgetIndices = [](QR_IndexBuffer* aBuffer) {
		if (aBuffer && !aBuffer->myStaticFlag)
		{
			static_cast<D3D10IndexBuffer*>(aBuffer)->myRingPosition = D3D10VertexBuffer::NO_RING_POSITION;
			static_cast<D3D10IndexBuffer*>(aBuffer)->myUsedCount = 0;
		}
	};
	forget(myDynamicVertexBuffer);
	forgetIndices(myDynamicIndexBuffer);
	for (QR_VertexBuffer* buffer = myVertexBuffers; buffer; buffer = buffer->myNext)
		forget(buffer);
	for (QR_IndexBuffer* buffer = myIndexBuffers; buffer; buffer = buffer->myNext)
		forgetIndices(buffer);
	return true;
}

void QR_RenderD3D10::EndScene()
{
	if (!ourResourcesValidFlag)
		return;
	// Without a window nothing is presented: the frame stays in the back
	// buffer's framebuffer for read-backs.
	PrivPresent();
	// Once a frame: with the main screen, not again for extra screens.
	if (myCurrentScreen <= 0)
	{
		myTexturePool.Update();
		QR_Texture::UpdateStreaming();
	}
}

bool QR_RenderD3D10::PrivIsRenderThread() const
{
	return ourContext && ourContext->IsCurrent();
}

bool QR_RenderD3D10::PrivUseThreadContext()
{
	if (!ourContext)
		return false;
	if (ourContext->IsCurrent())
		return true;
	// One context per loading thread, shared with the device's, for the
	// thread's life, or until the device gets another context (another
	// renderer, a reset): one shared with the old context shares nothing with
	// the new one, so what the thread made there (textures, fences) would
	// not exist for the device.
	thread_local std::unique_ptr<QR_GlContext> theThreadContext;
	thread_local u64 theSharedSerial = 0;
	if (theThreadContext && theSharedSerial != ourContext->GetSerial())
		theThreadContext.reset();
	if (theThreadContext && theThreadContext->IsCurrent())
		return true;
	if (!theThreadContext)
	{
		theThreadContext = ourContext->CreateShared();
		theSharedSerial = ourContext->GetSerial();
	}
	return theThreadContext && theThreadContext->MakeCurrent();
}

void QR_RenderD3D10::PrivFenceThreadWork()
{
	if (PrivIsRenderThread())
		return;
	myLoadingFences.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
	glFlush();
}

void QR_RenderD3D10::PrivWaitForLoadingThreads()
{
	if (myLoadingFences.empty() || !PrivIsRenderThread())
		return;
	for (GLsync fence : myLoadingFences)
	{
		glWaitSync(fence, 0, GL_TIMEOUT_IGNORED);
		glDeleteSync(fence);
	}
	myLoadingFences.clear();
}

std::unique_ptr<QR_D3D10Shader> QR_RenderD3D10::CreateShader(const char* aSource, bool aPixelFlag,
	bool* aCompileFailedOut, const char* aCacheGroup)
{
	if (aCompileFailedOut)
		*aCompileFailedOut = false;
	std::string glsl;
	std::string messages;
	if (!QR_GlShaderBridge::Compile(*this, aSource, aPixelFlag ? QR_GlShaderStage::PIXEL : QR_GlShaderStage::VERTEX,
			aCacheGroup ? aCacheGroup : aPixelFlag ? "ps" : "standard", glsl, messages))
	{
		if (aCompileFailedOut)
			*aCompileFailedOut = true;
		QC_ERROR("Shader compile failed:\n%s", messages.c_str());
		QR_SET_ERROR(ERROR_SHADER);
		return nullptr;
	}
	return CreateShaderFromGlsl(glsl, aPixelFlag);
}

std::unique_ptr<QR_D3D10Shader> QR_RenderD3D10::CreateShaderFromGlsl(const std::string& aGlsl, bool aPixelFlag)
{
	if (!PrivUseThreadContext())
		return nullptr;
	const char* text = aGlsl.c_str();
	auto shader = std::make_unique<QR_D3D10Shader>();
	shader->myPixelFlag = aPixelFlag;
	shader->myProgram = glCreateShaderProgramv(aPixelFlag ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER, 1, &text);
	GLint linked = 0;
	glGetProgramiv(shader->myProgram, GL_LINK_STATUS, &linked);
	if (!linked)
	{
		char log[1024] = {};
		glGetProgramInfoLog(shader->myProgram, sizeof(log), nullptr, log);
		QC_ERROR("The driver refuses a shader: %s", log);
		QR_SET_ERROR(ERROR_SHADER);
		return nullptr;
	}
	PrivFenceThreadWork();
	return shader;
}

std::unique_ptr<QR_D3D10InputLayout> QR_RenderD3D10::CreateInputLayout(const QR_InputElement10* anElements,
	u32 aCount)
{
	auto layout = std::make_unique<QR_D3D10InputLayout>();
	for (u32 i = 0; i < aCount; ++i)
	{
		char semantic[64];
		std::snprintf(semantic, sizeof(semantic), "%s%u", anElements[i].mySemanticName, anElements[i].mySemanticIndex);
		const s32 location = QR_GlShaderCompiler::GetSemanticLocation(semantic);
		if (location < 0 || anElements[i].myInputSlot >= STREAM_COUNT)
		{
			QC_ERROR("No vertex attribute for the input element %s in slot %u", semantic, anElements[i].myInputSlot);
			return nullptr;
		}
		layout->myAttributes.push_back(
			{u32(location), anElements[i].myInputSlot, anElements[i].myAlignedByteOffset, anElements[i].myFormat});
	}
	return layout;
}

// --- Operations still to be built ---

