// Marks the classes and functions that other modules link against.
#pragma once

#define NY_EXPORT __attribute__((visibility("default")))
