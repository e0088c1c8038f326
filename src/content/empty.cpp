// Keeps the game library non-empty in filtered work-in-progress builds.
