// The renderer without a device, created through the renderer factory: the
// adapter list, DDS files written by ImageMagick and damaged ones, a
// version-1 surface with its textures, buffers, locks, draws, render targets,
// and the release and reload sequences.
#include "QR_Error.h"
#include "QR_Expression.h"
#include "QR_FrameScratch.h"
#include "QR_Mesh.h"
#include "QR_RenderDummy.h"
#include "QR_RenderFactory.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "TestTempFolder.h"

#include "QC_Image.h"
#include "QC_ImageFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
	// The folder comes from the build as a string macro; LoadDds and the surface text put their
	// file names behind it.
	const std::string ourDummyFixtures = TVN_DUMMY_FIXTURES;

	// The renderer with the level count of its last PrepareTexture noted.
	class DummyLevelRender : public QR_RenderDummy
	{
	public:
		// LoadSpecialTexture calls PrepareTexture virtually, so this override sees the level count
		// chosen for each file and then lets the real one do the counting.
		bool PrepareTexture(QR_Texture* aTexture, const u32* const* aLevels, s32 aLevelCount,
			s32 anAlphaKind) override
		{
			myLevelCount = aLevelCount;
			return QR_RenderDummy::PrepareTexture(aTexture, aLevels, aLevelCount, anAlphaKind);
		}

		// Tests set this back to -1 before a load, so that -1 afterwards means PrepareTexture was
		// not reached.
		s32 myLevelCount = -1;
	};

	QR_Render* DummyConstructLevelRender()
	{
		return new DummyLevelRender();
	}

	// What the release and reload sequences call, in order.
	std::vector<std::string> ourDummySequence;
	// What DummyFill answers; false makes the reload sequence break off at the first buffer that
	// has a callback.
	bool ourDummyFillResultFlag = true;

	bool DummyResourceCallback(s32 aPhase, void* aUserValue)
	{
		// The user value is read as a C string at each call, so it must outlive the registration;
		// the test passes a literal.
		ourDummySequence.push_back(std::string(static_cast<const char*>(aUserValue)) + " phase " + std::to_string(aPhase));
		return true;
	}

	bool DummyFill(void* aUserValue)
	{
		// Noted before the answer is given, so a failing fill still shows up in the sequence.
		ourDummySequence.push_back(std::string("fill ") + static_cast<const char*>(aUserValue));
		return ourDummyFillResultFlag;
	}

	// A vertex shader that notes what the sequences do to it and to its mesh.
	class DummySequenceShader : public QR_VertexShader
	{
	public:
		DummySequenceShader() : QR_VertexShader("DUMMYTEST_SEQUENCE", 0) {}

		void Unload() override { ourDummySequence.push_back("shader unload"); }
		bool Reload() override
		{
			ourDummySequence.push_back("shader reload");
			return true;
		}
		QR_VertexShaderEntry* GetCompiledShader(const QR_VertexShaderKey& /*aKey*/) override
		{
			// The shader's own address serves as a non-null token; nothing in this class reads it
			// as an entry.
			return reinterpret_cast<QR_VertexShaderEntry*>(this);
		}
		void ReleaseCompiledShader(QR_VertexShaderEntry* /*anEntry*/) override
		{
			// Releasing a prepared mesh ends up here, which is why the note speaks of the mesh.
			// AddMesh below is the matching point for preparing it.
			ourDummySequence.push_back("mesh release");
		}
		bool Activate(QR_VertexShaderEntry* /*anEntry*/) override { return true; }
		bool SetConstants(const QR_DrawObjectRecord* /*anObject*/) override { return true; }
		bool AddMesh(QR_Mesh* /*aMesh*/) override
		{
			ourDummySequence.push_back("mesh prepare");
			return true;
		}
		bool DrawMesh(QR_Mesh* /*aMesh*/, f32 /*aDistance*/, u32 /*aRandom*/) override { return true; }
		void GetVertexPosition(const QR_Mesh* /*aMesh*/, s32 /*anIndex*/, f32 aPositionOut[3]) override
		{
			aPositionOut[0] = aPositionOut[1] = aPositionOut[2] = 0.0f;
		}
	};

	// Registers the renderer, creates it through the factory (with an
	// adapter request when asked) and destroys it at the end.
	class QR_RenderDummyTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(QC_ImageFactory::Create());
			// A renderer left over from another test would make the factory refuse a new one, so
			// that is caught here.
			ASSERT_EQ(QR_Render::ourRenderer, nullptr);
			QR_Texture::SetFallbackName("");
			QR_SET_ERROR(0);
			QR_RenderDummy::Register();
			// Must follow Register, which fills the same slot with the plain constructor. The
			// other way round, Create would cast a QR_RenderDummy to the derived class it is not.
			QR_RenderFactory::ourConstructors[QR_RENDERER_NO_DEVICE] = &DummyConstructLevelRender;
			// The log and the fill answer are globals, so what an earlier test left must be
			// cleared.
			ourDummySequence.clear();
			ourDummyFillResultFlag = true;
		}
		void TearDown() override
		{
			// Some tests have destroyed their renderer by now, so this also runs with none alive.
			// Both factory entries are then cleared, undoing all that Register set.
			QR_Render::DestroyRenderer();
			QR_RenderFactory::ourConstructors[QR_RENDERER_NO_DEVICE] = nullptr;
			QR_RenderFactory::ourNoDeviceOpen = nullptr;
		}

		DummyLevelRender* Create(s32 aType = QR_RENDERER_NO_DEVICE)
		{
			// Creation runs Open, with the loading of whatever is listed already; Init follows
			// separately below. If Init fails the renderer still exists and TearDown destroys it.
			if (!QR_RenderFactory::CreateRenderer(nullptr, aType))
				return nullptr;
			// Valid only while the factory slot holds DummyConstructLevelRender. The factory test
			// puts the plain constructor back and therefore does not use Create.
			auto* render = static_cast<DummyLevelRender*>(QR_Render::ourRenderer);
			QR_RenderSettings settings;
			return render->Init(settings) ? render : nullptr;
		}

		// The caller owns the reference and must release it. Fallbacks are switched off so that a
		// refused file shows as null and not as a substitute texture.
		static QR_Texture* LoadDds(const char* aName, u32 aFlags = 0)
		{
			const std::string path = ourDummyFixtures + "/" + aName + ".dds";
			return QR_Texture::GetTexture(path.c_str(), nullptr, QR_ALPHA_OPAQUE,
				QR_TEXTURE_SCALE | QR_TEXTURE_NO_FALLBACK | aFlags, nullptr, -1);
		}
	};

	TEST_F(QR_RenderDummyTest, FactoryMakesItForEveryTypeButTheDeviceTypesWithAdaptersOnRequest)
	{
		// Replaces the recording subclass from SetUp, so that the constructor Register installs is
		// the one tested.
		QR_RenderFactory::ourConstructors[QR_RENDERER_NO_DEVICE] = &QR_RenderDummy::Construct;
		struct Case
		{
			s32 myType;
			bool myRequestFlag;
		};
		// The types 7 and -1 belong to no renderer; both must end at this one.
		for (const Case& c : {Case{QR_RENDERER_NO_DEVICE, false}, Case{QR_RENDERER_NO_DEVICE, true}, Case{7, true},
				 Case{-1, false}})
		{
			SCOPED_TRACE(c.myType);
			// Set to a device type on purpose, so the check below proves that the constructor
			// changed it.
			QR_Render::ourRendererType = QR_RENDERER_D3D10;
			QR_AdapterRequest request;
			ASSERT_TRUE(QR_RenderFactory::CreateRenderer(c.myRequestFlag ? &request : nullptr, c.myType));
			QR_Render* render = QR_Render::ourRenderer;
			ASSERT_NE(dynamic_cast<QR_RenderDummy*>(render), nullptr);
			EXPECT_EQ(QR_Render::ourRendererType, QR_RENDERER_NO_DEVICE);
			EXPECT_NE(QR_ExpContext::Get(), nullptr);
			// A second renderer is refused while one lives.
			EXPECT_FALSE(QR_RenderFactory::CreateRenderer(nullptr, QR_RENDERER_NO_DEVICE));
			EXPECT_EQ(QR_Render::ourRenderer, render);
			if (!c.myRequestFlag)
				EXPECT_TRUE(render->myDisplayAdapters.empty());
			else
			{
				ASSERT_EQ(render->myDisplayAdapters.size(), 1u);
				const QR_DisplayAdapter* adapter = render->myDisplayAdapters[0];
				EXPECT_STREQ(adapter->myName, "DUMMY");
				EXPECT_TRUE(adapter->myFirstFlag && adapter->mySecondFlag);
				ASSERT_EQ(adapter->myModeLists.size(), 1u);
				EXPECT_STREQ(adapter->myModeLists[0]->myName, "DUMMY");
				ASSERT_EQ(adapter->myModeLists[0]->myModes.size(), 1u);
				const QR_DisplayMode& mode = adapter->myModeLists[0]->myModes[0];
				EXPECT_EQ(mode.myWidth, 800);
				EXPECT_EQ(mode.myHeight, 600);
				EXPECT_EQ(mode.myBitDepth, 32);
			}
			QR_Render::DestroyRenderer();
			// The context must go with its renderer, as the next round expects to start from
			// nothing.
			EXPECT_EQ(QR_ExpContext::Get(), nullptr);
		}
	}

	// One load and what it must give. The bytes follow the kept size: 128 x 32 x 16 / 3 is 21845,
	// 256 x 64 x 16 / 3 is 87381, and a single 4 x 4 level is 4 x 4 x 4 = 64.
	struct DummyDdsCase
	{
		const char* myName;
		s32 myQuality;
		u32 myFlags;
		s32 myWidth; // 0: refused
		s32 myHeight;
		s32 myLevels;
		u64 myBytes;
		s32 myAlphaKind;
	};

	// Good files by ImageMagick; the damaged ones are refused and count nothing.
	const DummyDdsCase DUMMY_DDS_CASES[] = {
		{"dxt1_256x64", 0, 0, 256, 64, 9, 256 * 64 * 16 / 3, QR_ALPHA_OPAQUE},
		{"dxt1_256x64", 1, 0, 128, 32, 8, 21845, QR_ALPHA_OPAQUE},
		{"dxt1_256x64", 1, QR_TEXTURE_NO_SKIP, 256, 64, 9, 87381, QR_ALPHA_OPAQUE},
		{"dxt1_256x64", 1, QR_TEXTURE_EXACT_SIZE, 256, 64, 9, 87381, QR_ALPHA_OPAQUE},
		{"dxt1_256x64", 1, QR_TEXTURE_NO_SKIP_2, 256, 64, 9, 87381, QR_ALPHA_OPAQUE},
		// Past the last level only the last (4 x 4, the block size) is kept.
		{"dxt1_256x64", 12, 0, 4, 4, 1, 64, QR_ALPHA_OPAQUE},
		{"dxt5_64x64", 0, 0, 64, 64, 7, 21845, QR_ALPHA_BLEND},
		{"dxt3_64x64", 0, 0, 64, 64, 7, 21845, QR_ALPHA_BLEND},
		{"none_64x64", 0, 0, 64, 64, 7, 21845, QR_ALPHA_BLEND},
		{"none_64x64", 2, 0, 16, 16, 5, 16 * 16 * 16 / 3, QR_ALPHA_BLEND},
		{"dxt1_64x64_one", 0, 0, 64, 64, 1, 16384, QR_ALPHA_OPAQUE},
		{"dxt1_64x64_one", 0, QR_TEXTURE_NO_DDS, 0, 0, 0, 0, 0},
		{"twelve", 0, 0, 0, 0, 0, 0, 0},
		{"bad_magic", 0, 0, 0, 0, 0, 0, 0},
		{"cut_header", 0, 0, 0, 0, 0, 0, 0},
		{"cut_levels", 0, 0, 0, 0, 0, 0, 0},
		{"liar_count", 0, 0, 0, 0, 0, 0, 0},
		{"huge_width", 0, 0, 0, 0, 0, 0, 0},
		{"no_such_file", 0, 0, 0, 0, 0, 0, 0},
	};

	// The frame's scratch room is handed out again from the start of each scene.
	TEST_F(QR_RenderDummyTest, BeginSceneHandsTheFrameScratchOutAgainFromTheStart)
	{
		QR_RenderDummy* render = Create();
		ASSERT_NE(render, nullptr);
		(void)QR_FrameScratch::Alloc(1000);
		QR_FrameScratch::EndUse();
		// Makes sure some scratch is in use, or the zero after BeginDraw would prove nothing.
		ASSERT_GE(QR_FrameScratch::GetUsed(), 1000u);
		// The flag matters: with true BeginDraw goes on to BeginScene, where the reset happens;
		// with false it would leave the scratch alone.
		ASSERT_TRUE(render->BeginDraw(true));
		EXPECT_EQ(QR_FrameScratch::GetUsed(), 0u);
		render->EndDraw(true);
	}

	TEST_F(QR_RenderDummyTest, DdsFilesGiveSizeLevelsAlphaAndMemoryOrAreRefused)
	{
		DummyLevelRender* render = Create();
		ASSERT_NE(render, nullptr);
		for (const DummyDdsCase& c : DUMMY_DDS_CASES)
		{
			SCOPED_TRACE(std::string(c.myName) + " at quality " + std::to_string(c.myQuality) + " flags "
				+ std::to_string(c.myFlags));
			// Written straight into the live settings without Update, since each load reads the
			// quality afresh.
			render->mySettings.myTextureQuality = c.myQuality;
			render->myLevelCount = -1;
			// The counter is process-wide and only grows, so the test compares differences and not
			// totals.
			const u64 before = QR_RenderDummy::ourTextureMemory.load();
			QR_Texture* texture = LoadDds(c.myName, c.myFlags);
			// Checked ahead of the branch for refused files, so that those are held to zero bytes
			// as well.
			EXPECT_EQ(QR_RenderDummy::ourTextureMemory.load() - before, c.myBytes);
			if (!c.myWidth)
			{
				EXPECT_EQ(texture, nullptr);
				EXPECT_EQ(render->myLevelCount, -1);
				// Reached only if a file that should be refused was loaded; releasing it keeps the
				// failure from reaching into later cases.
				if (texture)
					texture->Release();
				continue;
			}
			ASSERT_NE(texture, nullptr);
			EXPECT_EQ(texture->myWidth, c.myWidth);
			EXPECT_EQ(texture->myHeight, c.myHeight);
			EXPECT_EQ(render->myLevelCount, c.myLevels);
			EXPECT_EQ(texture->myAlphaKind, c.myAlphaKind);
			// Released before the next case, which can name the same file at another quality and
			// expects it to be loaded afresh.
			texture->Release();
		}
	}

	TEST_F(QR_RenderDummyTest, PrepareTextureCountsOneLevelOrAWholeChain)
	{
		DummyLevelRender* render = Create();
		ASSERT_NE(render, nullptr);
		// The file only supplies a texture object; its size is overwritten for each case.
		QR_Texture* texture = LoadDds("dxt1_64x64_one");
		ASSERT_NE(texture, nullptr);
		struct Case
		{
			s32 myWidth;
			s32 myHeight;
			s32 myLevels;
			u64 myBytes;
		};
		// The last two: products beyond 32 bits.
		for (const Case& c : {Case{64, 64, 7, 21845}, Case{64, 64, 1, 16384}, Case{64, 64, 0, 16384},
				 Case{1 << 30, 1 << 30, 1, u64(1) << 62}, Case{1 << 20, 1 << 20, 2, (u64(1) << 44) / 3}})
		{
			texture->myWidth = c.myWidth;
			texture->myHeight = c.myHeight;
			const u64 before = QR_RenderDummy::ourTextureMemory.load();
			EXPECT_TRUE(render->PrepareTexture(texture, nullptr, c.myLevels, 0));
			EXPECT_EQ(QR_RenderDummy::ourTextureMemory.load() - before, c.myBytes) << c.myWidth << " " << c.myLevels;
		}
		// The real size is put back so that the texture is released as it was loaded.
		texture->myWidth = texture->myHeight = 64;
		texture->Release();
	}

	TEST_F(QR_RenderDummyTest, VersionOneSurfaceLoadsWithItsDdsTextures)
	{
		DummyLevelRender* render = Create();
		ASSERT_NE(render, nullptr);
		// Quality 1 drops the top level of each file: 256 x 64 becomes 128 x 32 and 64 x 64
		// becomes 32 x 32.
		render->mySettings.myTextureQuality = 1;
		TestTempFolder folder;
		// The first texture line names one file and the second two, which become the two frames
		// checked in the second slot below.
		const std::string text = "VERSION 1\n"
								 "NUM_DEFAULT_TEXTURES 2\n"
								 "TEXTURE "
			+ ourDummyFixtures + "/dxt1_256x64.dds\n"
								 "TEXTURE 2 "
			+ ourDummyFixtures + "/dxt5_64x64.dds " + ourDummyFixtures
			+ "/dxt3_64x64.dds 10\n"
			  "NUM_CONFIGS 1\n"
			  "CONFIG\n"
			  "CONFIG_FLAGS NONE\n"
			  "NUM_PASSES 1\n"
			  "FRAMEBUFFERBLENDING OFF\n"
			  "ALPHATEST OFF\n"
			  "ZWRITE ON\n"
			  "FOGCOLOR DEFAULT\n"
			  "NUM_REMAP_ENTRIES 2\n"
			  "0\n"
			  "1\n"
			  "NUM_INSTRUCTIONS 1\n"
			  "MOV_CLAMP TEMP0.RGBA TEXTURE1.RGBA\n";
		const std::string path = folder.File("rock.sur");
		TestTempFolder::Write(path, text);
		// The surface must add 21845 bytes for the first texture and 5461 for each frame, 32767
		// together.
		const u64 before = QR_RenderDummy::ourTextureMemory.load();
		QR_Surface* surface = QR_Surface::GetSurface(nullptr, path.c_str());
		ASSERT_NE(surface, nullptr);
		// 128 x 32 and two 32 x 32 frames, each with its chain of levels.
		EXPECT_EQ(QR_RenderDummy::ourTextureMemory.load() - before, 21845u + 2 * (32 * 32 * 16 / 3));
		const std::vector<QR_SurfaceTextureSlot>& slots = surface->myDefaultInstance.mySlots;
		// The size checks are ASSERTs because the lines after them index into the vectors.
		ASSERT_EQ(slots.size(), 2u);
		ASSERT_EQ(slots[0].myTextures.size(), 1u);
		ASSERT_NE(slots[0].myTextures[0], nullptr);
		EXPECT_EQ(slots[0].myTextures[0]->myWidth, 128);
		ASSERT_EQ(slots[1].myTextures.size(), 2u);
		for (QR_Texture* frame : slots[1].myTextures)
		{
			ASSERT_NE(frame, nullptr);
			EXPECT_EQ(frame->myWidth, 32);
		}
		// Released before the same path is rewritten and asked for again, so the second request is
		// not made while the first surface is held.
		QR_Surface::Release(surface);

		// The file of another version is not read.
		TestTempFolder::Write(path, "VERSION 2\n");
		EXPECT_EQ(QR_Surface::GetSurface(nullptr, path.c_str()), nullptr);
	}

	TEST_F(QR_RenderDummyTest, BuffersHandOutLockBlocksThatDrawsFree)
	{
		DummyLevelRender* render = Create();
		ASSERT_NE(render, nullptr);
		QR_VertexBuffer* vertices = render->CreateVertexBuffer(12, 10, true, nullptr, nullptr);
		QR_IndexBuffer* indices = render->CreateIndexBuffer(30, true, nullptr, nullptr);
		// With one buffer of each kind, the list head is that buffer.
		EXPECT_EQ(render->myVertexBuffers, vertices);
		EXPECT_EQ(render->myIndexBuffers, indices);
		EXPECT_EQ(vertices->mySize, 120);
		// The created flag belongs to a device part, which a heap buffer does not have.
		EXPECT_FALSE(vertices->myCreatedFlag);

		void* vertexBlock = nullptr;
		u16* indexBlock = nullptr;
		// The count -1 asks for everything: 120 / 12 = 10 vertices, so 120 bytes, and 30 indices.
		// The writes below hit the last byte and the last index.
		ASSERT_TRUE(render->LockVertexBuffer(vertices, &vertexBlock, 0, -1, false));
		ASSERT_TRUE(render->LockIndexBuffer(indices, &indexBlock, 0, -1));
		// Whole buffers: the blocks take every byte (ASan sees a write past them).
		static_cast<u8*>(vertexBlock)[119] = 1;
		indexBlock[29] = 1;

		// One entry is enough, since ourVertexStreamCount is 1 and a draw reads that many.
		QR_VertexBuffer* streams[1] = {vertices};
		// The draw counter is shared by all tests in the process, so later checks are relative to
		// this value.
		const s32 draws = QR_RenderDummy::ourDrawCallCount;
		// With no vertices the indexed draw returns before it frees or counts anything.
		render->DrawIndexedVertexBuffer(streams, indices, QR_PRIM_TRIANGLE_LIST, 0, 0);
		EXPECT_EQ(QR_RenderDummy::ourDrawCallCount, draws);
		auto* heapVertices = static_cast<QR_DummyVertexBuffer*>(vertices);
		auto* heapIndices = static_cast<QR_DummyIndexBuffer*>(indices);
		// The zero-count draw left the blocks; unlocking frees them.
		EXPECT_EQ(heapVertices->myLockBlock, vertexBlock);
		EXPECT_EQ(heapIndices->myLockBlock, reinterpret_cast<u8*>(indexBlock));
		render->UnlockVertexBuffer(vertices);
		render->UnlockIndexBuffer(indices);
		EXPECT_EQ(heapVertices->myLockBlock, nullptr);
		EXPECT_EQ(heapIndices->myLockBlock, nullptr);
		ASSERT_TRUE(render->LockVertexBuffer(vertices, &vertexBlock, 0, 4, false));
		ASSERT_TRUE(render->LockIndexBuffer(indices, &indexBlock, 0, 6));
		// The range variant forwards to the plain indexed draw, so it must count one draw and not
		// two, and free both blocks.
		render->DrawIndexedVertexBufferRange(streams, indices, QR_PRIM_TRIANGLE_LIST, 0, 4, 0, 2);
		EXPECT_EQ(QR_RenderDummy::ourDrawCallCount, draws + 1);
		EXPECT_EQ(heapVertices->myLockBlock, nullptr);
		EXPECT_EQ(heapIndices->myLockBlock, nullptr);
		ASSERT_TRUE(render->LockVertexBuffer(vertices, &vertexBlock, 0, 4, false));
		// A draw of no vertices frees the streams' blocks but is no draw call.
		render->DrawVertexBuffer(streams, QR_PRIM_TRIANGLE_LIST, 0);
		EXPECT_EQ(QR_RenderDummy::ourDrawCallCount, draws + 1);
		EXPECT_EQ(heapVertices->myLockBlock, nullptr);
		// The size would be -5 x 2 = -10 bytes, for which no block is made.
		EXPECT_FALSE(render->LockIndexBuffer(indices, &indexBlock, 0, -5));

		// Immediate drawing through the dynamic pair.
		void* immediate = nullptr;
		u16* immediateIndices = nullptr;
		// Three vertices of 20 bytes make a 60-byte block, so byte 59 below is the last one; index
		// 2 is the last of three.
		ASSERT_TRUE(render->BeginIndexedPrimitives(QR_PRIM_TRIANGLE_LIST, 3, 20, &immediate, 3, &immediateIndices));
		static_cast<u8*>(immediate)[59] = 1;
		immediateIndices[2] = 2;
		render->EndIndexedPrimitives();
		// One draw from the range call and one from ending the immediate primitives; the two empty
		// draws added none.
		EXPECT_EQ(QR_RenderDummy::ourDrawCallCount, draws + 2);

		render->ReleaseVertexBuffer(vertices);
		render->ReleaseIndexBuffer(indices);
		// The dynamic pair is still alive but was never listed, so both lists must be empty.
		EXPECT_EQ(render->myVertexBuffers, nullptr);
		EXPECT_EQ(render->myIndexBuffers, nullptr);
	}

	TEST_F(QR_RenderDummyTest, DynamicBuffersGrowButNeverShrink)
	{
		DummyLevelRender* render = Create();
		ASSERT_NE(render, nullptr);
		ASSERT_NE(render->myDynamicVertexBuffer, nullptr);
		// These are the sizes Init reserved.
		EXPECT_EQ(render->myDynamicVertexBuffer->mySize, 0x80000);
		EXPECT_EQ(render->myDynamicIndexBuffer->myIndexCount, 0x10000);
		// Kept to show that a smaller request leaves the very same object in place.
		QR_VertexBuffer* dynamic = render->myDynamicVertexBuffer;
		EXPECT_TRUE(render->ReserveDynamicVertexBuffer(0x1000));
		EXPECT_EQ(render->myDynamicVertexBuffer, dynamic);
		EXPECT_EQ(dynamic->mySize, 0x80000);
		EXPECT_TRUE(render->ReserveDynamicVertexBuffer(0x100000));
		// Read through the renderer again, because the growth deleted the buffer that the local
		// pointer names.
		EXPECT_EQ(render->myDynamicVertexBuffer->mySize, 0x100000);
		EXPECT_EQ(render->myDynamicVertexBuffer->myStride, 1);
		EXPECT_TRUE(render->ReserveDynamicIndexBuffer(0x100));
		EXPECT_EQ(render->myDynamicIndexBuffer->myIndexCount, 0x10000);
		EXPECT_TRUE(render->ReserveDynamicIndexBuffer(0x20000));
		EXPECT_EQ(render->myDynamicIndexBuffer->myIndexCount, 0x20000);
	}

	TEST_F(QR_RenderDummyTest, RenderTargetsAndTextureLocks)
	{
		DummyLevelRender* render = Create();
		ASSERT_NE(render, nullptr);
		QR_Texture* texture = LoadDds("dxt1_64x64_one");
		ASSERT_NE(texture, nullptr);
		// The loaded texture lacks the render-target flag, so it is refused and the target stays
		// null. Setting the flag by hand below is all that changes the answer.
		EXPECT_FALSE(render->SetRenderTarget(texture, false, false));
		EXPECT_EQ(render->myRenderTarget, nullptr);
		texture->myFlags |= QR_TEXTURE_RENDER_TARGET;
		EXPECT_TRUE(render->SetRenderTarget(texture, false, false));
		EXPECT_EQ(render->myRenderTarget, texture);
		// The target is taken away before the texture is released, so the renderer is not left
		// pointing at it.
		EXPECT_TRUE(render->SetRenderTarget(nullptr, true, false));
		EXPECT_EQ(render->myRenderTarget, nullptr);

		void* block = nullptr;
		s32 pitch = 0;
		ASSERT_TRUE(render->LockTexture(texture, &block, &pitch, 0));
		// The pitch is the width in pixels; in bytes a row is 64 x 4 = 256. The write below hits
		// byte 16383, the last of the block.
		EXPECT_EQ(pitch, 64);
		static_cast<u8*>(block)[64 * 64 * 4 - 1] = 1;
		render->UnlockTexture(texture, 0);
		EXPECT_EQ(QR_RenderDummy::ourTextureLockBlock, nullptr);
		texture->myFlags &= ~QR_TEXTURE_RENDER_TARGET;
		texture->Release();
	}

	TEST_F(QR_RenderDummyTest, CreationUpdateAndResizeReleaseAndReloadInOrder)
	{
		// A mesh made before the renderer is prepared again by its creation.
		DummySequenceShader* shader = new DummySequenceShader();
		QR_Mesh* mesh = QR_Mesh::Create("dummytest_mesh");
		ASSERT_NE(mesh, nullptr);
		mesh->myVertexShader = shader; // the shader's first reference goes with the mesh
		// Prepared while no renderer exists, so that the creation below finds something to
		// release. The notes this makes are cleared next.
		ASSERT_TRUE(QR_Mesh::Prepare(mesh));
		ourDummySequence.clear();
		DummyLevelRender* render = Create();
		ASSERT_NE(render, nullptr);
		// Only mesh entries are expected: Open does not reload vertex shaders, and no callback or
		// buffer is registered yet.
		EXPECT_EQ(ourDummySequence, (std::vector<std::string>{"mesh release", "mesh prepare"}));
		ourDummySequence.clear();
		render->AddResourceCallback(&DummyResourceCallback, const_cast<char*>("callback"));
		// The vertex buffer is made first, yet "fill ib" is expected ahead of "fill vb", because
		// the reload walks the index buffers first.
		QR_VertexBuffer* vertices = render->CreateVertexBuffer(4, 4, true, &DummyFill, const_cast<char*>("vb"));
		QR_IndexBuffer* indices = render->CreateIndexBuffer(6, true, &DummyFill, const_cast<char*>("ib"));
		QR_Texture* texture = LoadDds("dxt1_64x64_one");
		ASSERT_NE(texture, nullptr);
		// The flag is on just long enough for SetRenderTarget to accept the texture, and is off
		// again before Update reloads it.
		texture->myFlags |= QR_TEXTURE_RENDER_TARGET;
		ASSERT_TRUE(render->SetRenderTarget(texture, false, false));
		texture->myFlags &= ~QR_TEXTURE_RENDER_TARGET;

		// The shader pair: a newer one becomes the default, an older one
		// lives while referenced.
		QR_VertexShader* oldDefault = QR_VertexShader::GetVertexShader("normal_mesh");
		ASSERT_EQ(oldDefault, QR_RenderDummy::ourNormalMeshShader);
		ASSERT_EQ(QR_VertexShader::GetDefaultShader(), oldDefault);
		ASSERT_NE(QR_VertexShader::Find("PELRANE_GETY"), nullptr);

		// Shared by Update and by the Resize to a new size, which must run the same steps.
		const std::vector<std::string> expected = {"callback phase 0", "mesh release", "shader unload", "shader reload",
			"fill ib", "fill vb", "mesh prepare", "callback phase 1"};
		const u64 before = QR_RenderDummy::ourTextureMemory.load();
		QR_RenderSettings settings;
		settings.myWidth = 1024;
		ASSERT_TRUE(render->Update(settings));
		EXPECT_EQ(ourDummySequence, expected);
		// The release sequence cleared the target, and the reload does not bring it back.
		EXPECT_EQ(render->myRenderTarget, nullptr);
		EXPECT_EQ(render->mySettings.myWidth, 1024);
		// The texture was loaded again.
		EXPECT_EQ(QR_RenderDummy::ourTextureMemory.load() - before, 16384u);
		EXPECT_NE(QR_VertexShader::GetDefaultShader(), oldDefault);
		EXPECT_EQ(QR_VertexShader::GetDefaultShader(), QR_RenderDummy::ourNormalMeshShader);
		// The renderer has dropped its reference, so the one left is the test's own; the Release
		// below ends the shader.
		EXPECT_EQ(oldDefault->GetRefCount(), 1);
		oldDefault->Release();

		// The same size moves only.
		ourDummySequence.clear();
		// Width 1024 is what Update stored and the height is read back, so neither differs and
		// nothing may be released.
		ASSERT_TRUE(render->Resize(10, 20, 1024, render->mySettings.myHeight));
		EXPECT_TRUE(ourDummySequence.empty());
		EXPECT_EQ(render->mySettings.myWindowX, 10);
		EXPECT_EQ(render->mySettings.myWindowY, 20);
		ASSERT_TRUE(render->Resize(30, 40, 800, 600));
		EXPECT_EQ(ourDummySequence, expected);
		EXPECT_EQ(render->mySettings.myWindowX, 30);
		EXPECT_EQ(render->mySettings.myHeight, 600);

		// A failed refill stops the reload.
		ourDummySequence.clear();
		ourDummyFillResultFlag = false;
		// The index buffer's fill is the first to run and answers false, so the vertex fill, the
		// mesh and the phase 1 callback must be missing from the log.
		EXPECT_FALSE(render->Resize(0, 0, 640, 480));
		EXPECT_EQ(ourDummySequence, (std::vector<std::string>{"callback phase 0", "mesh release", "shader unload",
			"shader reload", "fill ib"}));

		ourDummySequence.clear();
		ourDummyFillResultFlag = true;
		// Buffers can only be released through the renderer, so this has to come before it is
		// destroyed.
		render->ReleaseVertexBuffer(vertices);
		render->ReleaseIndexBuffer(indices);
		texture->Release();
		QR_Render::DestroyRenderer();
		// The failed reload left the mesh unprepared: nothing of it to release.
		EXPECT_EQ(ourDummySequence, (std::vector<std::string>{"callback phase 0", "shader unload"}));
		// The mesh outlives the renderer, and the test shader's last reference goes with it.
		QR_Mesh::Release(mesh);
		// The pair is static, so it has to be cleared explicitly when the renderer is destroyed.
		EXPECT_EQ(QR_RenderDummy::ourNormalMeshShader, nullptr);
		EXPECT_EQ(QR_VertexShader::Find("PELRANE_GETY"), nullptr);
	}

	TEST_F(QR_RenderDummyTest, TheScreenImageIsRenderSizedAndBlackThoughTheReadWritesNothing)
	{
		DummyLevelRender* render = Create();
		ASSERT_NE(render, nullptr);
		QC_Image* image = render->GetScreenImage(false);
		ASSERT_NE(image, nullptr);
		EXPECT_EQ(image->myWidth, render->mySettings.myWidth);
		EXPECT_EQ(image->myHeight, render->mySettings.myHeight);
		const size_t bytes = size_t(image->myWidth) * size_t(image->myHeight) * 4;
		// Every byte must be zero. As ReadBackBuffer writes nothing and still reports success, the
		// zeros have to be in the image before the read.
		EXPECT_EQ(std::count(image->myData, image->myData + bytes, u8(0)), std::ptrdiff_t(bytes));
		QC_Image::Delete(image);
	}
}
