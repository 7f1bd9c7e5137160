#pragma once

// Makes the start-up components known to scene files.
void registerBootComponents();
