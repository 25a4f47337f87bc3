// QR_VertexShader: the process-wide list of named vertex shaders and the
// default vertex shader "NORMAL_MESH".
#include "QR_Render.h"

#include <cstring>

namespace
{
	// Guarded by the resource lock.
	QR_VertexShader* ourFirstShader = nullptr;
	QR_VertexShader* ourDefaultShader = nullptr;

	const char* const ourDefaultShaderName = "NORMAL_MESH";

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
	if (myPrevious)
		myPrevious->myNext = myNext;
	else
		ourFirstShader = myNext;
	if (myNext)
		myNext->myPrevious = myPrevious;
	// Another shader of the default name that still lives takes over.
	if (ourDefaultShader == this)
		ourDefaultShader = Find(ourDefaultShaderName);
	QR_Render::LeaveResourceLock();
	delete[] myName;
}

void QR_VertexShader::Unload() {}
bool QR_VertexShader::Reload() { return true; }
void QR_VertexShader::PrepareKey(const u8* /*anOutputCodes*/, QR_VertexShaderKey& /*aKey*/) {}
s32 QR_VertexShader::GetMaxBones(const QR_Mesh* /*aMesh*/) { return 1000; }

void QR_VertexShader::UnloadAll()
{
	QR_Render::EnterResourceLock();
	for (QR_VertexShader* shader = ourFirstShader; shader; shader = shader->myNext)
		shader->Unload();
	QR_Render::LeaveResourceLock();
}

bool QR_VertexShader::ReloadAll()
{
	bool resultFlag = true;
	QR_Render::EnterResourceLock();
	for (QR_VertexShader* shader = ourFirstShader; resultFlag && shader; shader = shader->myNext)
		resultFlag = shader->Reload();
	QR_Render::LeaveResourceLock();
	return resultFlag;
}

QR_VertexShader* QR_VertexShader::GetDefaultShader()
{
	QR_Render::EnterResourceLock();
	QR_VertexShader* shader = ourDefaultShader;
	QR_Render::LeaveResourceLock();
	return shader;
}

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
