// A frame's GL work as the GL back end issued it, recorded on the thread
// that draws and replayed as a bare loop: the same draws with the same
// programs, vertex and index buffers, constants, textures, samplers,
// targets and fixed-function state, the same clears, copies, attachment
// changes and uploads (buffer writes through a map or a sub-data call,
// texture sub-images), in the frame's order. The replay changes a group of
// state only where it differs from the draw before, as a lean renderer
// would; what it leaves out is counted (occlusion queries, and uploads it
// cannot size). The recorder sees the calls through the executable's own GL
// entry points, which pass them on (see bench_world.cpp).
#pragma once

#include "QC_Types.h"
#include "QR_GlApi.h"

#include <cstring>
#include <thread>
#include <vector>

// The GL state one draw (or clear, or copy) runs under, read from the GL.
struct BenchGlState
{
	// Capture reads just this many slots of each kind, so anything bound in a higher slot is not
	// recorded. PrivApply passes BINDINGS and UNITS to the multi-bind calls as the lengths of the
	// arrays below.
	static constexpr s32 ATTRIBS = 16;
	static constexpr s32 BINDINGS = 8;
	static constexpr s32 UNITS = 16;
	static constexpr s32 TARGETS = 8;

	GLint myFramebuffer = 0;
	GLint myReadFramebuffer = 0;
	GLint myViewport[4] = {};
	GLfloat myDepthRange[2] = {};
	GLint myScissor[4] = {};
	GLuint myVertexProgram = 0;
	GLuint myFragmentProgram = 0;
	struct Attrib
	{
		// GLint throughout, because the queries write through GLint pointers. myBinding is the
		// slot of myVertexBuffers the attribute reads from. Seven members of one type leave no
		// padding, so the array can be compared as bytes.
		GLint myEnabled, mySize, myType, myNormalized, myInteger, myOffset, myBinding;
		bool operator==(const Attrib&) const = default;
	};
	Attrib myAttribs[ATTRIBS] = {};
	GLuint myVertexBuffers[BINDINGS] = {};
	GLintptr myVertexOffsets[BINDINGS] = {};
	GLsizei myVertexStrides[BINDINGS] = {};
	GLuint myElementBuffer = 0;
	GLuint myUniformBuffer = 0;
	// The GL reports zero for start and size when the buffer was bound whole with
	// glBindBufferBase; PrivApply tells the two kinds of binding apart by the size.
	GLint64 myUniformStart = 0;
	GLint64 myUniformSize = 0;
	GLuint myTextures[UNITS] = {};
	GLuint mySamplers[UNITS] = {};
	// Blending and colour writes.
	GLboolean myBlend[TARGETS] = {};
	GLboolean myColorMask[TARGETS][4] = {};
	GLint myBlendFactors[4] = {};
	GLint myBlendEquations[2] = {};
	GLboolean myAlphaToCoverage = 0;
	// Depth and stencil.
	GLboolean myDepthTest = 0;
	GLboolean myDepthMask = 0;
	GLint myDepthFunc = 0;
	GLboolean myStencilTest = 0;
	// The first index is the face, 0 front and 1 back. The second follows theStencilNames:
	// function, reference, read mask, then the operations for stencil fail, depth fail and pass,
	// then the write mask.
	GLint myStencil[2][7] = {};
	// The rasterizer.
	GLboolean mySwitches[7] = {}; // cull, offset fill and line, depth clamp, scissor, multisample, line smooth
	GLint myCullFace = 0;
	GLint myFrontFace = 0;
	GLint myPolygonMode[2] = {};
	GLfloat myPolygonOffset[2] = {};

	// Capture and PrivApply index this array and mySwitches alike. A new switch needs an entry
	// here, a larger size for both arrays and a longer loop in both methods.
	static constexpr GLenum theSwitchNames[7] = {GL_CULL_FACE, GL_POLYGON_OFFSET_FILL, GL_POLYGON_OFFSET_LINE,
		GL_DEPTH_CLAMP, GL_SCISSOR_TEST, GL_MULTISAMPLE, GL_LINE_SMOOTH};
	static constexpr GLenum theStencilNames[2][7] = {{GL_STENCIL_FUNC, GL_STENCIL_REF, GL_STENCIL_VALUE_MASK,
														 GL_STENCIL_FAIL, GL_STENCIL_PASS_DEPTH_FAIL,
														 GL_STENCIL_PASS_DEPTH_PASS, GL_STENCIL_WRITEMASK},
		{GL_STENCIL_BACK_FUNC, GL_STENCIL_BACK_REF, GL_STENCIL_BACK_VALUE_MASK, GL_STENCIL_BACK_FAIL,
			GL_STENCIL_BACK_PASS_DEPTH_FAIL, GL_STENCIL_BACK_PASS_DEPTH_PASS, GL_STENCIL_BACK_WRITEMASK}};

	// Reads the state from the GL (the bound vertex array and pipeline or
	// program).
	void Capture()
	{
		glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &myFramebuffer);
		glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &myReadFramebuffer);
		glGetIntegerv(GL_VIEWPORT, myViewport);
		glGetFloatv(GL_DEPTH_RANGE, myDepthRange);
		glGetIntegerv(GL_SCISSOR_BOX, myScissor);
		// A program made current with glUseProgram wins over a bound pipeline, so it is asked for
		// first and stands for both stages. With program 5 and pipeline 3 both fields become 5;
		// with program 0 they take the vertex and fragment programs of pipeline 3. With neither,
		// the fields are left as they were.
		GLint program = 0;
		glGetIntegerv(GL_CURRENT_PROGRAM, &program);
		GLint pipeline = 0;
		glGetIntegerv(GL_PROGRAM_PIPELINE_BINDING, &pipeline);
		if (program != 0)
			myVertexProgram = myFragmentProgram = GLuint(program);
		else if (pipeline != 0)
		{
			GLint vertex = 0;
			GLint fragment = 0;
			glGetProgramPipelineiv(GLuint(pipeline), GL_VERTEX_SHADER, &vertex);
			glGetProgramPipelineiv(GLuint(pipeline), GL_FRAGMENT_SHADER, &fragment);
			myVertexProgram = GLuint(vertex);
			myFragmentProgram = GLuint(fragment);
		}
		// The element buffer binding belongs to the vertex array, so it is read here with the
		// attributes. With no array bound these fields are left as they were, which is zero for a
		// state made by CaptureState.
		GLint array = 0;
		glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &array);
		if (array != 0)
		{
			for (s32 a = 0; a < ATTRIBS; ++a)
			{
				Attrib& attrib = myAttribs[a];
				const GLuint index = GLuint(a);
				glGetVertexArrayIndexediv(GLuint(array), index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &attrib.myEnabled);
				glGetVertexArrayIndexediv(GLuint(array), index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &attrib.mySize);
				glGetVertexArrayIndexediv(GLuint(array), index, GL_VERTEX_ATTRIB_ARRAY_TYPE, &attrib.myType);
				glGetVertexArrayIndexediv(GLuint(array), index, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &attrib.myNormalized);
				glGetVertexArrayIndexediv(GLuint(array), index, GL_VERTEX_ATTRIB_ARRAY_INTEGER, &attrib.myInteger);
				glGetVertexArrayIndexediv(GLuint(array), index, GL_VERTEX_ATTRIB_RELATIVE_OFFSET, &attrib.myOffset);
				glGetVertexArrayIndexediv(GLuint(array), index, GL_VERTEX_ATTRIB_BINDING, &attrib.myBinding);
			}
			for (s32 b = 0; b < BINDINGS; ++b)
			{
				GLint buffer = 0;
				GLint stride = 0;
				GLint64 offset = 0;
				glGetIntegeri_v(GL_VERTEX_BINDING_BUFFER, GLuint(b), &buffer);
				glGetIntegeri_v(GL_VERTEX_BINDING_STRIDE, GLuint(b), &stride);
				glGetVertexArrayIndexed64iv(GLuint(array), GLuint(b), GL_VERTEX_BINDING_OFFSET, &offset);
				myVertexBuffers[b] = GLuint(buffer);
				myVertexStrides[b] = stride;
				myVertexOffsets[b] = GLintptr(offset);
			}
			GLint elements = 0;
			glGetVertexArrayiv(GLuint(array), GL_ELEMENT_ARRAY_BUFFER_BINDING, &elements);
			myElementBuffer = GLuint(elements);
		}
		// Binding point 0 is the only uniform buffer binding recorded, and the only one the replay
		// sets.
		GLint uniform = 0;
		glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 0, &uniform);
		myUniformBuffer = GLuint(uniform);
		glGetInteger64i_v(GL_UNIFORM_BUFFER_START, 0, &myUniformStart);
		glGetInteger64i_v(GL_UNIFORM_BUFFER_SIZE, 0, &myUniformSize);
		// The loop below has to switch units to read their bindings. The active unit is put back
		// after it, so that recording leaves the GL as the renderer set it.
		GLint active = 0;
		glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
		static constexpr GLenum targets[] = {GL_TEXTURE_BINDING_2D, GL_TEXTURE_BINDING_CUBE_MAP, GL_TEXTURE_BINDING_3D,
			GL_TEXTURE_BINDING_2D_ARRAY, GL_TEXTURE_BINDING_2D_MULTISAMPLE, GL_TEXTURE_BINDING_1D,
			GL_TEXTURE_BINDING_BUFFER, GL_TEXTURE_BINDING_RECTANGLE};
		for (s32 unit = 0; unit < UNITS; ++unit)
		{
			glActiveTexture(GLenum(GL_TEXTURE0 + unit));
			myTextures[unit] = 0;
			// One name is kept for each unit: the first target in the list's order that has a
			// texture. With a 2D and a cube texture on the same unit, the 2D one is recorded.
			for (GLenum target : targets)
			{
				GLint name = 0;
				glGetIntegerv(target, &name);
				if (name != 0)
				{
					myTextures[unit] = GLuint(name);
					break;
				}
			}
			GLint sampler = 0;
			glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
			mySamplers[unit] = GLuint(sampler);
		}
		glActiveTexture(GLenum(active));
		// The enables and write masks are read per draw buffer. The factors and equations that
		// follow come from queries without an index, which answer for draw buffer 0.
		for (s32 t = 0; t < TARGETS; ++t)
		{
			glGetBooleani_v(GL_BLEND, GLuint(t), &myBlend[t]);
			glGetBooleani_v(GL_COLOR_WRITEMASK, GLuint(t), myColorMask[t]);
		}
		glGetIntegerv(GL_BLEND_SRC_RGB, &myBlendFactors[0]);
		glGetIntegerv(GL_BLEND_DST_RGB, &myBlendFactors[1]);
		glGetIntegerv(GL_BLEND_SRC_ALPHA, &myBlendFactors[2]);
		glGetIntegerv(GL_BLEND_DST_ALPHA, &myBlendFactors[3]);
		glGetIntegerv(GL_BLEND_EQUATION_RGB, &myBlendEquations[0]);
		glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &myBlendEquations[1]);
		myAlphaToCoverage = glIsEnabled(GL_SAMPLE_ALPHA_TO_COVERAGE);
		myDepthTest = glIsEnabled(GL_DEPTH_TEST);
		glGetBooleanv(GL_DEPTH_WRITEMASK, &myDepthMask);
		glGetIntegerv(GL_DEPTH_FUNC, &myDepthFunc);
		myStencilTest = glIsEnabled(GL_STENCIL_TEST);
		for (s32 face = 0; face < 2; ++face)
			for (s32 k = 0; k < 7; ++k)
				glGetIntegerv(theStencilNames[face][k], &myStencil[face][k]);
		for (s32 k = 0; k < 7; ++k)
			mySwitches[k] = glIsEnabled(theSwitchNames[k]);
		glGetIntegerv(GL_CULL_FACE_MODE, &myCullFace);
		glGetIntegerv(GL_FRONT_FACE, &myFrontFace);
		// Takes an array of two because the query can write a front and a back mode.
		glGetIntegerv(GL_POLYGON_MODE, myPolygonMode);
		glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &myPolygonOffset[0]);
		glGetFloatv(GL_POLYGON_OFFSET_UNITS, &myPolygonOffset[1]);
	}
};

// One call of the frame's GL work.
struct BenchGlCommand
{
	// The kind decides how Replay reads the numbers, floats and bytes of the command, so a new
	// kind needs its own case in Replay's switch and a recorder that fills the same layout.
	enum Kind : s32
	{
		DRAW_ARRAYS,
		DRAW_ELEMENTS,
		CLEAR_BUFFER_FV, // glClearBufferfv on the bound framebuffer
		CLEAR_NAMED_FI,
		CLEAR_NAMED_FV,
		CLEAR_NAMED_IV,
		BLIT,
		COPY_IMAGE,
		MAP_WRITE, // a write-only map, its bytes and its unmap
		BUFFER_SUB_DATA,
		TEXTURE_SUB_IMAGE_2D,
		TEXTURE_SUB_IMAGE_3D,
		COMPRESSED_SUB_IMAGE_2D,
		COMPRESSED_SUB_IMAGE_3D,
		FRAMEBUFFER_TEXTURE,
		FRAMEBUFFER_DRAW_BUFFERS,
	};
	Kind myKind = DRAW_ARRAYS;
	// An index into the trace's myStates. It stays -1 for a command that names its object and
	// depends on no bound state, and the replay then changes no state for it.
	s32 myState = -1; // the state it runs under (draws, clears, blits)
	// Mostly the arguments of the GL call in their order. DRAW_ELEMENTS, for example, has mode,
	// count, index type and byte offset in 0 to 3. The uncompressed texture uploads add their
	// unpack alignment, at 9 for 2D and at 11 for 3D.
	GLint myInts[18] = {};
	GLfloat myFloats[4] = {};
	std::vector<u8> myBytes;
};

class BenchGlFrameTrace
{
public:
	// The class neither sets nor clears this pointer and does not own the trace, so it must be
	// cleared before the trace it points to is destroyed.
	static inline BenchGlFrameTrace* ourActive = nullptr;

	// Whether a call on this thread is recorded.
	bool IsRecording() const { return std::this_thread::get_id() == myThread; }

	// Before a draw, a clear or a copy: the state it runs under, shared with
	// the command before when it is the same.
	s32 CaptureState()
	{
		BenchGlState state;
		// Zeroed with its padding: states compare as bytes.
		std::memset(static_cast<void*>(&state), 0, sizeof(state));
		state.Capture();
		// Only the latest state is compared, not the whole list: states A, A, B, A give the
		// indices 0, 0, 1, 2. Equal neighbours thus share one entry, which lets Replay skip them
		// by address.
		if (myStates.empty() || std::memcmp(&myStates.back(), &state, sizeof(state)) != 0)
			myStates.push_back(state);
		return s32(myStates.size()) - 1;
	}
	void Add(BenchGlCommand&& aCommand) { myCommands.push_back(std::move(aCommand)); }

	// A write-only map's range, kept until its unmap adds the command.
	struct OpenMap
	{
		GLuint myBuffer;
		GLintptr myOffset;
		GLsizeiptr myLength;
		GLbitfield myAccess;
	};
	// A list, because the GL allows several buffers to be mapped at the same time.
	std::vector<OpenMap> myOpenMaps;

	// Commands refer to these by index, so entries may be added at the end but not removed or
	// reordered.
	std::vector<BenchGlState> myStates;
	std::vector<BenchGlCommand> myCommands;
	// What the replay leaves out: the frame's queries and the uploads it
	// could not size.
	s32 myQueries = 0;
	s32 myUnsizedUploads = 0;

private:
	// The thread that constructs the trace is the one whose calls are recorded, so the trace has
	// to be made on the thread that draws.
	std::thread::id myThread = std::this_thread::get_id();
};

// The bytes a texture upload of aWidth x aHeight x aDepth reads from client
// memory with the unpack state of the moment (0 when not known: a pixel
// buffer bound, a row length, or a format this does not size).
inline size_t BenchUploadBytes(GLenum aFormat, GLenum aType, GLsizei aWidth, GLsizei aHeight, GLsizei aDepth)
{
	GLint unpackBuffer = 0;
	GLint rowLength = 0;
	GLint imageHeight = 0;
	GLint skips[3] = {};
	GLint alignment = 4;
	glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer);
	glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
	glGetIntegerv(GL_UNPACK_IMAGE_HEIGHT, &imageHeight);
	glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &skips[0]);
	glGetIntegerv(GL_UNPACK_SKIP_ROWS, &skips[1]);
	glGetIntegerv(GL_UNPACK_SKIP_IMAGES, &skips[2]);
	glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
	// The size below is a plain product of padded rows. Each of these settings would change the
	// row length, the image spacing or the starting point, and with a pixel buffer bound the
	// pointer is an offset rather than client memory.
	if (unpackBuffer != 0 || rowLength != 0 || imageHeight != 0 || skips[0] || skips[1] || skips[2])
		return 0;
	size_t channels = 0;
	switch (aFormat)
	{
	case GL_RED:
	case GL_RED_INTEGER:
	case GL_DEPTH_COMPONENT:
	case GL_STENCIL_INDEX: channels = 1; break;
	case GL_RG:
	case GL_RG_INTEGER: channels = 2; break;
	case GL_RGB:
	case GL_BGR: channels = 3; break;
	case GL_RGBA:
	case GL_BGRA: channels = 4; break;
	default: return 0;
	}
	size_t pixel = 0;
	// Plain types count once per channel, so GL_RGBA with GL_FLOAT is 16 bytes. Packed types hold
	// the whole pixel in one value, so GL_RGBA with GL_UNSIGNED_INT_8_8_8_8_REV is 4 bytes
	// whatever the channel count.
	switch (aType)
	{
	case GL_UNSIGNED_BYTE:
	case GL_BYTE: pixel = channels; break;
	case GL_UNSIGNED_SHORT:
	case GL_SHORT:
	case GL_HALF_FLOAT: pixel = 2 * channels; break;
	case GL_UNSIGNED_INT:
	case GL_INT:
	case GL_FLOAT: pixel = 4 * channels; break;
	case GL_UNSIGNED_INT_8_8_8_8:
	case GL_UNSIGNED_INT_8_8_8_8_REV:
	case GL_UNSIGNED_INT_2_10_10_10_REV:
	case GL_UNSIGNED_INT_24_8: pixel = 4; break;
	case GL_UNSIGNED_SHORT_5_6_5:
	case GL_UNSIGNED_SHORT_4_4_4_4:
	case GL_UNSIGNED_SHORT_5_5_5_1:
	case GL_UNSIGNED_SHORT_1_5_5_5_REV: pixel = 2; break;
	default: return 0;
	}
	const size_t align = size_t(alignment > 0 ? alignment : 1);
	// Rounds the row up to the alignment. Three GL_RGB pixels of unsigned bytes are 9 bytes, which
	// alignment 4 makes 12, so a 3 x 2 x 1 upload counts as 24.
	const size_t row = (size_t(aWidth) * pixel + align - 1) / align * align;
	return row * size_t(aHeight) * size_t(aDepth);
}

// The recorded frame replayed: its own vertex array and program pipeline,
// the GL state changed group by group where it differs from the command
// before. The GL state the back end keeps a shadow of is put back after.
class BenchGlReplay
{
public:
	explicit BenchGlReplay(const BenchGlFrameTrace& aTrace)
		: myTrace(aTrace)
	{
		// glCreate makes real objects at once, so the calls that edit them by name work before
		// they are first bound. Neither kind is shared between contexts: construction, replay and
		// destruction need the same context current.
		glCreateVertexArrays(1, &myArray);
		glCreateProgramPipelines(1, &myPipeline);
	}
	~BenchGlReplay()
	{
		glDeleteVertexArrays(1, &myArray);
		glDeleteProgramPipelines(1, &myPipeline);
	}
	BenchGlReplay(const BenchGlReplay&) = delete;
	BenchGlReplay& operator=(const BenchGlReplay&) = delete;

	// The state to put back after the replay (outside the replay's time).
	void SaveState()
	{
		// To be called before Replay, which overwrites the bindings. Capture records what the
		// vertex array and pipeline hold but not their own names, so those are read separately for
		// RestoreState to bind again.
		mySaved.Capture();
		GLint name = 0;
		glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &name);
		mySavedArray = GLuint(name);
		glGetIntegerv(GL_PROGRAM_PIPELINE_BINDING, &name);
		mySavedPipeline = GLuint(name);
		glGetIntegerv(GL_CURRENT_PROGRAM, &name);
		mySavedProgram = GLuint(name);
	}

	// The frame's commands in order.
	void Replay()
	{
		// Other code may have changed the alignment since the last replay, so the remembered value
		// is dropped. No valid alignment is -1, so the first uncompressed texture upload sets it.
		myUnpackAlignment = -1;
		glBindVertexArray(myArray);
		// A current program would take precedence over the pipeline bound next, and the draws
		// would ignore the pipeline's stages.
		glUseProgram(0);
		glBindProgramPipeline(myPipeline);
		const BenchGlState* shadow = nullptr;
		for (const BenchGlCommand& command : myTrace.myCommands)
		{
			if (command.myState >= 0)
			{
				const BenchGlState& state = myTrace.myStates[size_t(command.myState)];
				// Comparing addresses is enough, since neighbouring commands with equal states
				// share an index. The field-by-field comparison in PrivApply runs only when the
				// index changes.
				if (&state != shadow)
					PrivApply(state, shadow);
				shadow = &state;
			}
			const GLint* i = command.myInts;
			const void* bytes = command.myBytes.data();
			switch (command.myKind)
			{
			case BenchGlCommand::DRAW_ARRAYS: glDrawArrays(GLenum(i[0]), i[1], i[2]); break;
			case BenchGlCommand::DRAW_ELEMENTS:
				// The number is a byte offset into the element buffer of the replay's vertex
				// array, passed as a pointer because the GL signature asks for one.
				glDrawElements(GLenum(i[0]), i[1], GLenum(i[2]), reinterpret_cast<const void*>(intptr_t(i[3])));
				break;
			case BenchGlCommand::CLEAR_BUFFER_FV: glClearBufferfv(GLenum(i[0]), i[1], command.myFloats); break;
			case BenchGlCommand::CLEAR_NAMED_FI:
				// Clears depth and stencil together: the depth is in myFloats[0] and the stencil
				// in myInts[3].
				glClearNamedFramebufferfi(GLuint(i[0]), GLenum(i[1]), i[2], command.myFloats[0], i[3]);
				break;
			case BenchGlCommand::CLEAR_NAMED_FV:
				glClearNamedFramebufferfv(GLuint(i[0]), GLenum(i[1]), i[2], command.myFloats);
				break;
			// The values start at myInts[3]; a colour clear reads four of them, a stencil clear
			// one.
			case BenchGlCommand::CLEAR_NAMED_IV: glClearNamedFramebufferiv(GLuint(i[0]), GLenum(i[1]), i[2], &i[3]); break;
			case BenchGlCommand::BLIT:
				glBlitNamedFramebuffer(GLuint(i[0]), GLuint(i[1]), i[2], i[3], i[4], i[5], i[6], i[7], i[8], i[9],
					GLbitfield(i[10]), GLenum(i[11]));
				break;
			case BenchGlCommand::COPY_IMAGE:
				glCopyImageSubData(GLuint(i[0]), GLenum(i[1]), i[2], i[3], i[4], i[5], GLuint(i[6]), GLenum(i[7]), i[8],
					i[9], i[10], i[11], i[12], i[13], i[14]);
				break;
			case BenchGlCommand::MAP_WRITE:
				// A map that fails returns null, and the write is then skipped. The copy takes its
				// length from myBytes, which therefore must not hold more than the mapped length
				// in i[2].
				if (void* mapped = glMapNamedBufferRange(GLuint(i[0]), GLintptr(i[1]), GLsizeiptr(i[2]), GLbitfield(i[3])))
				{
					std::memcpy(mapped, bytes, command.myBytes.size());
					glUnmapNamedBuffer(GLuint(i[0]));
				}
				break;
			case BenchGlCommand::BUFFER_SUB_DATA:
				glNamedBufferSubData(GLuint(i[0]), GLintptr(i[1]), GLsizeiptr(command.myBytes.size()), bytes);
				break;
			case BenchGlCommand::TEXTURE_SUB_IMAGE_2D:
				// Has to come before the upload: the GL uses the alignment to step from row to row
				// through the recorded bytes.
				PrivUnpack(i[9]);
				glTextureSubImage2D(GLuint(i[0]), i[1], i[2], i[3], i[4], i[5], GLenum(i[6]), GLenum(i[7]), bytes);
				break;
			case BenchGlCommand::TEXTURE_SUB_IMAGE_3D:
				PrivUnpack(i[11]);
				glTextureSubImage3D(GLuint(i[0]), i[1], i[2], i[3], i[4], i[5], i[6], i[7], GLenum(i[8]), GLenum(i[9]),
					bytes);
				break;
			case BenchGlCommand::COMPRESSED_SUB_IMAGE_2D:
				glCompressedTextureSubImage2D(GLuint(i[0]), i[1], i[2], i[3], i[4], i[5], GLenum(i[6]),
					GLsizei(command.myBytes.size()), bytes);
				break;
			case BenchGlCommand::COMPRESSED_SUB_IMAGE_3D:
				glCompressedTextureSubImage3D(GLuint(i[0]), i[1], i[2], i[3], i[4], i[5], i[6], i[7], GLenum(i[8]),
					GLsizei(command.myBytes.size()), bytes);
				break;
			case BenchGlCommand::FRAMEBUFFER_TEXTURE:
				glNamedFramebufferTexture(GLuint(i[0]), GLenum(i[1]), GLuint(i[2]), i[3]);
				break;
			case BenchGlCommand::FRAMEBUFFER_DRAW_BUFFERS:
				// The list of buffers lies in myInts from index 2, which leaves room for 16 of the
				// 18 numbers.
				glNamedFramebufferDrawBuffers(GLuint(i[0]), i[1], reinterpret_cast<const GLenum*>(&i[2]));
				break;
			}
		}
	}

	// The saved state back, and the back end's vertex array and pipeline.
	void RestoreState()
	{
		// Without a shadow every group that belongs to the context is set. The part that edits the
		// replay's own vertex array and pipeline is passed over; the renderer's objects kept their
		// contents and only need binding again.
		PrivApply(mySaved, nullptr);
		glBindVertexArray(mySavedArray);
		glUseProgram(mySavedProgram);
		glBindProgramPipeline(mySavedPipeline);
	}

private:
	void PrivUnpack(GLint anAlignment)
	{
		if (anAlignment != myUnpackAlignment)
		{
			glPixelStorei(GL_UNPACK_ALIGNMENT, anAlignment);
			myUnpackAlignment = anAlignment;
		}
	}

	// aState applied over aShadow (everything when aShadow is null).
	void PrivApply(const BenchGlState& aState, const BenchGlState* aShadow)
	{
		const bool allFlag = aShadow == nullptr;
		const BenchGlState& s = aState;
		// sizeof on a reference to an array gives the whole array, so one comparison covers all
		// its elements. Floats are compared as bits, so 0 and -0 count as different, which costs a
		// redundant call at most.
		auto differs = [&](const auto& aField, const auto& aShadowField) {
			return allFlag || std::memcmp(&aField, &aShadowField, sizeof(aField)) != 0;
		};
		// Without a shadow this refers to aState itself, so the arguments below stay valid;
		// allFlag then decides before they are compared.
		const BenchGlState& o = allFlag ? aState : *aShadow;
		if (differs(s.myFramebuffer, o.myFramebuffer))
			glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(s.myFramebuffer));
		if (differs(s.myReadFramebuffer, o.myReadFramebuffer))
			glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(s.myReadFramebuffer));
		if (differs(s.myViewport, o.myViewport))
			glViewport(s.myViewport[0], s.myViewport[1], s.myViewport[2], s.myViewport[3]);
		if (differs(s.myDepthRange, o.myDepthRange))
			glDepthRangef(s.myDepthRange[0], s.myDepthRange[1]);
		if (differs(s.myScissor, o.myScissor))
			glScissor(s.myScissor[0], s.myScissor[1], s.myScissor[2], s.myScissor[3]);
		if (!allFlag)
		{
			// The replay's pipeline takes the draw's programs.
			if (differs(s.myVertexProgram, o.myVertexProgram))
				glUseProgramStages(myPipeline, GL_VERTEX_SHADER_BIT, s.myVertexProgram);
			if (differs(s.myFragmentProgram, o.myFragmentProgram))
				glUseProgramStages(myPipeline, GL_FRAGMENT_SHADER_BIT, s.myFragmentProgram);
			if (differs(s.myAttribs, o.myAttribs))
				for (s32 a = 0; a < BenchGlState::ATTRIBS; ++a)
				{
					const BenchGlState::Attrib& attrib = s.myAttribs[a];
					const GLuint index = GLuint(a);
					if (!attrib.myEnabled)
					{
						glDisableVertexArrayAttrib(myArray, index);
						continue;
					}
					glEnableVertexArrayAttrib(myArray, index);
					if (attrib.myInteger)
						glVertexArrayAttribIFormat(myArray, index, attrib.mySize, GLenum(attrib.myType), GLuint(attrib.myOffset));
					else
						glVertexArrayAttribFormat(myArray, index, attrib.mySize, GLenum(attrib.myType),
							attrib.myNormalized ? GL_TRUE : GL_FALSE, GLuint(attrib.myOffset));
					glVertexArrayAttribBinding(myArray, index, GLuint(attrib.myBinding));
				}
			if (differs(s.myVertexBuffers, o.myVertexBuffers) || differs(s.myVertexOffsets, o.myVertexOffsets)
				|| differs(s.myVertexStrides, o.myVertexStrides))
				glVertexArrayVertexBuffers(
					myArray, 0, BenchGlState::BINDINGS, s.myVertexBuffers, s.myVertexOffsets, s.myVertexStrides);
			if (differs(s.myElementBuffer, o.myElementBuffer))
				glVertexArrayElementBuffer(myArray, s.myElementBuffer);
		}
		if (differs(s.myUniformBuffer, o.myUniformBuffer) || differs(s.myUniformStart, o.myUniformStart)
			|| differs(s.myUniformSize, o.myUniformSize))
		{
			// glBindBufferRange rejects a size of zero. A recorded size of zero means a
			// whole-buffer binding or no buffer, and glBindBufferBase covers both, with name 0
			// clearing the binding.
			if (s.myUniformBuffer != 0 && s.myUniformSize > 0)
				glBindBufferRange(GL_UNIFORM_BUFFER, 0, s.myUniformBuffer, GLintptr(s.myUniformStart),
					GLsizeiptr(s.myUniformSize));
			else
				glBindBufferBase(GL_UNIFORM_BUFFER, 0, s.myUniformBuffer);
		}
		// One call sets all the units: each texture goes to the target it was created for, and a
		// zero unbinds the unit's targets. This is why one name per unit is enough and no target
		// is recorded.
		if (differs(s.myTextures, o.myTextures))
			glBindTextures(0, BenchGlState::UNITS, s.myTextures);
		if (differs(s.mySamplers, o.mySamplers))
			glBindSamplers(0, BenchGlState::UNITS, s.mySamplers);
		if (differs(s.myBlend, o.myBlend) || differs(s.myColorMask, o.myColorMask)
			|| differs(s.myBlendFactors, o.myBlendFactors) || differs(s.myBlendEquations, o.myBlendEquations)
			|| differs(s.myAlphaToCoverage, o.myAlphaToCoverage))
		{
			PrivSwitch(GL_SAMPLE_ALPHA_TO_COVERAGE, s.myAlphaToCoverage);
			// The calls without an index set every draw buffer at once; the enables and masks in
			// the loop differ per buffer.
			glBlendFuncSeparate(GLenum(s.myBlendFactors[0]), GLenum(s.myBlendFactors[1]), GLenum(s.myBlendFactors[2]),
				GLenum(s.myBlendFactors[3]));
			glBlendEquationSeparate(GLenum(s.myBlendEquations[0]), GLenum(s.myBlendEquations[1]));
			for (s32 t = 0; t < BenchGlState::TARGETS; ++t)
			{
				if (s.myBlend[t])
					glEnablei(GL_BLEND, GLuint(t));
				else
					glDisablei(GL_BLEND, GLuint(t));
				glColorMaski(GLuint(t), s.myColorMask[t][0], s.myColorMask[t][1], s.myColorMask[t][2], s.myColorMask[t][3]);
			}
		}
		if (differs(s.myDepthTest, o.myDepthTest) || differs(s.myDepthMask, o.myDepthMask)
			|| differs(s.myDepthFunc, o.myDepthFunc) || differs(s.myStencilTest, o.myStencilTest)
			|| differs(s.myStencil, o.myStencil))
		{
			PrivSwitch(GL_DEPTH_TEST, s.myDepthTest);
			glDepthMask(s.myDepthMask);
			glDepthFunc(GLenum(s.myDepthFunc));
			PrivSwitch(GL_STENCIL_TEST, s.myStencilTest);
			for (s32 face = 0; face < 2; ++face)
			{
				const GLenum side = face == 0 ? GL_FRONT : GL_BACK;
				// The indices follow theStencilNames: 0 to 2 for the test, 3 to 5 for the
				// operations, 6 for the write mask. Changing that order means changing these three
				// calls.
				const GLint* f = s.myStencil[face];
				glStencilFuncSeparate(side, GLenum(f[0]), f[1], GLuint(f[2]));
				glStencilOpSeparate(side, GLenum(f[3]), GLenum(f[4]), GLenum(f[5]));
				glStencilMaskSeparate(side, GLuint(f[6]));
			}
		}
		if (differs(s.mySwitches, o.mySwitches) || differs(s.myCullFace, o.myCullFace)
			|| differs(s.myFrontFace, o.myFrontFace) || differs(s.myPolygonMode, o.myPolygonMode)
			|| differs(s.myPolygonOffset, o.myPolygonOffset))
		{
			for (s32 k = 0; k < 7; ++k)
				PrivSwitch(BenchGlState::theSwitchNames[k], s.mySwitches[k]);
			glCullFace(GLenum(s.myCullFace));
			glFrontFace(GLenum(s.myFrontFace));
			// The core profile accepts only GL_FRONT_AND_BACK, so the first recorded mode serves
			// both faces.
			glPolygonMode(GL_FRONT_AND_BACK, GLenum(s.myPolygonMode[0]));
			glPolygonOffset(s.myPolygonOffset[0], s.myPolygonOffset[1]);
		}
	}
	static void PrivSwitch(GLenum aCap, GLboolean anOnFlag)
	{
		if (anOnFlag)
			glEnable(aCap);
		else
			glDisable(aCap);
	}

	// Held by reference, so the trace must outlive the replay object, and nothing may be added to
	// it while Replay runs.
	const BenchGlFrameTrace& myTrace;
	GLuint myArray = 0;
	GLuint myPipeline = 0;
	GLint myUnpackAlignment = -1;
	BenchGlState mySaved;
	GLuint mySavedArray = 0;
	GLuint mySavedPipeline = 0;
	GLuint mySavedProgram = 0;
};
