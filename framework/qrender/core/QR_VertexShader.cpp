// QR_VertexShader: the process-wide registry of named, reference-counted
// vertex shaders, the default vertex shader "NORMAL_MESH" and the current
// vertex shader of the wrapper shaders.
#include "QR_Render.h"

#include <cctype>
#include <cstring>

namespace
{
	// Guarded by the resource lock.
	QR_VertexShader* ourFirstShader = nullptr;
	// The newest living shader of the default name; constructor and destructor keep it up to date.
	QR_VertexShader* ourDefaultShader = nullptr;
	// Holds no reference. The destructor clears it when the current shader dies, so it does not
	// outlive its target.
	QR_VertexShader* ourCurrentShader = nullptr;

	constexpr size_t ourMaxQueryLength = 255;

	const char* const ourDefaultShaderName = "NORMAL_MESH";

	// A null name is replaced before strlen sees it, so the result is never null. The caller owns
	// the copy and frees it with delete[].
	char* PrivCopyName(const char* aName)
	{
		if (!aName)
			aName = "";
		size_t length = std::strlen(aName);
		char* copy = new char[length + 1];
		std::memcpy(copy, aName, length + 1);
		return copy;
	}
}

QR_VertexShader::QR_VertexShader(const char* aName, u32 aFlags)
	: myName(PrivCopyName(aName)), myFlags(aFlags)
{
	QR_Render::EnterResourceLock();
	// New shaders go to the head of the list, so when two share a name the lookups return the
	// newer one.
	myNext = ourFirstShader;
	if (ourFirstShader)
		ourFirstShader->myPrevious = this;
	ourFirstShader = this;
	if (std::strcmp(myName, ourDefaultShaderName) == 0)
		ourDefaultShader = this;
	QR_Render::LeaveResourceLock();
}

QR_VertexShader::~QR_VertexShader()
{
	QR_Render::EnterResourceLock();
	// Unlinking has to come before the search for a new default, since Find walks this list and
	// could otherwise return the shader being destroyed. Find enters the resource lock again while
	// it is held here, so that lock must be re-entrant.
	if (myPrevious)
		myPrevious->myNext = myNext;
	else
		ourFirstShader = myNext;
	if (myNext)
		myNext->myPrevious = myPrevious;
	// Another shader of the default name that still lives takes over.
	if (ourDefaultShader == this)
		ourDefaultShader = Find(ourDefaultShaderName);
	if (ourCurrentShader == this)
		ourCurrentShader = nullptr;
	QR_Render::LeaveResourceLock();
	delete[] myName;
	delete[] myDefineString;
}

void QR_VertexShader::SetDefineString(const char* aDefineString)
{
	QR_Render::EnterResourceLock();
	delete[] myDefineString;
	// Null is kept as null, which makes GetVertexShader skip the define string; PrivCopyName alone
	// would turn it into a string that gets compared.
	myDefineString = aDefineString ? PrivCopyName(aDefineString) : nullptr;
	QR_Render::LeaveResourceLock();
}

void QR_VertexShader::Release()
{
	// fetch_sub returns the count before the subtraction, so 1 means that the last reference has
	// just gone.
	if (myRefCount.fetch_sub(1) == 1)
		delete this;
}

void QR_VertexShader::Unload() {}
bool QR_VertexShader::Reload() { return true; }
void QR_VertexShader::PrepareKey(const u8* /*anOutputCodes*/, QR_VertexShaderKey& /*aKey*/) {}
s32 QR_VertexShader::GetMaxBones(const QR_Mesh* /*aMesh*/) { return 1000; }

void QR_VertexShader::ReleaseAll()
{
	// The device lock is taken before the resource lock, here and in ReloadAll. Taking them in the
	// opposite order elsewhere could deadlock against these two.
	QR_Render::EnterDeviceLock();
	QR_Render::EnterResourceLock();
	for (QR_VertexShader* shader = ourFirstShader; shader; shader = shader->myNext)
		shader->Unload();
	ourCurrentShader = nullptr;
	QR_Render::LeaveResourceLock();
	QR_Render::LeaveDeviceLock();
}

bool QR_VertexShader::ReloadAll()
{
	bool resultFlag = true;
	QR_Render::EnterDeviceLock();
	QR_Render::EnterResourceLock();
	ourCurrentShader = nullptr;
	// The walk ends at the first shader that fails; those behind it in the list are not reloaded
	// by this call.
	for (QR_VertexShader* shader = ourFirstShader; resultFlag && shader; shader = shader->myNext)
		resultFlag = shader->Reload();
	QR_Render::LeaveResourceLock();
	QR_Render::LeaveDeviceLock();
	return resultFlag;
}

// Matches the name or the define string and returns a counted reference, which the caller has to
// give back with Release; null when nothing matches.
QR_VertexShader* QR_VertexShader::GetVertexShader(const char* aName)
{
	char query[ourMaxQueryLength + 1];
	size_t length = 0;
	// Only the query is turned to upper case, so a shader registered with lower-case letters is
	// not found here. The cast matters because toupper is undefined for negative char values other
	// than EOF. Input beyond 255 characters is cut off.
	for (; aName && aName[length] && length < ourMaxQueryLength; ++length)
		query[length] = char(std::toupper(static_cast<unsigned char>(aName[length])));
	query[length] = 0;

	QR_VertexShader* found = nullptr;
	QR_Render::EnterResourceLock();
	for (QR_VertexShader* shader = ourFirstShader; shader && !found; shader = shader->myNext)
		if (std::strcmp(shader->myName, query) == 0
			|| (shader->myDefineString && std::strcmp(shader->myDefineString, query) == 0))
			found = shader;
	if (found)
		found->AddRef();
	QR_Render::LeaveResourceLock();
	return found;
}

// Adds no reference, so the pointer is good only while someone else keeps the shader alive.
QR_VertexShader* QR_VertexShader::GetCurrentShader()
{
	QR_Render::EnterResourceLock();
	QR_VertexShader* shader = ourCurrentShader;
	QR_Render::LeaveResourceLock();
	return shader;
}

void QR_VertexShader::SetCurrentShader(QR_VertexShader* aShader)
{
	QR_Render::EnterResourceLock();
	ourCurrentShader = aShader;
	QR_Render::LeaveResourceLock();
}

QR_VertexShader* QR_VertexShader::GetDefaultShader()
{
	QR_Render::EnterResourceLock();
	QR_VertexShader* shader = ourDefaultShader;
	QR_Render::LeaveResourceLock();
	return shader;
}

// Compares the name exactly, without changing case, and adds no reference, unlike GetVertexShader.
QR_VertexShader* QR_VertexShader::Find(const char* aName)
{
	QR_VertexShader* found = nullptr;
	QR_Render::EnterResourceLock();
	for (QR_VertexShader* shader = ourFirstShader; shader && !found; shader = shader->myNext)
		if (std::strcmp(shader->myName, aName) == 0)
			found = shader;
	QR_Render::LeaveResourceLock();
	return found;
}
