# Read by CTest after the discovered tests: the window tests under a virtual X server run alone.
set_tests_properties(
  "RealWindowUnderXvfbTest.PassesUnderAVirtualXServer"
  "ScreenshotTest.TheWindowShowsTheSameFrameUnderAVirtualXServer"
  "PinflowProgramTest.TheFirstLaunchGoesFullScreenAndThePictureIsLetterboxedInTheRealWindow"
  PROPERTIES RUN_SERIAL TRUE)
