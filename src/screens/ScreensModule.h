#pragma once

// Makes the page components known to scene files.
void registerScreenComponents();
