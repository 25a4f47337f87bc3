// An environment variable set for a scope (null unsets it); the value it had
// comes back at the end of the scope.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class ScopedVariable
{
public:
	ScopedVariable(const char* aName, const char* aValue)
		: myName(aName)
	{
		if (const char* old = std::getenv(aName))
			myOld = old;
		Set(aValue);
	}
	ScopedVariable(const ScopedVariable&) = delete;
	ScopedVariable& operator=(const ScopedVariable&) = delete;
	~ScopedVariable()
	{
		if (myOld)
			setenv(myName.c_str(), myOld->c_str(), 1);
		else
			unsetenv(myName.c_str());
	}
	void Set(const char* aValue)
	{
		if (aValue)
			setenv(myName.c_str(), aValue, 1);
		else
			unsetenv(myName.c_str());
	}

private:
	std::string myName;
	std::optional<std::string> myOld;
};
