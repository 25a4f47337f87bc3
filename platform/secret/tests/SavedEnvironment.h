// Environment variables saved when the object is made and put back (or
// removed again) when it goes, so a test may point the process at another
// session bus or home for its own duration.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class SavedEnvironment
{
public:
	explicit SavedEnvironment(std::initializer_list<const char*> aNames)
	{
		for (const char* name : aNames)
		{
			const char* value = std::getenv(name);
			mySaved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
		}
	}
	~SavedEnvironment()
	{
		for (const auto& [name, value] : mySaved)
		{
			if (value)
				setenv(name.c_str(), value->c_str(), 1);
			else
				unsetenv(name.c_str());
		}
	}
	SavedEnvironment(const SavedEnvironment&) = delete;
	SavedEnvironment& operator=(const SavedEnvironment&) = delete;

private:
	std::vector<std::pair<std::string, std::optional<std::string>>> mySaved;
};
