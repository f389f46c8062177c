// Only in a page built with VELDRANE_TEST_HOOKS, for the browser check
// (scripts/web_check.py): each present counted, with the times of the
// first thousand. A release never carries it.
Module.veldranePresents = 0;
Module.veldranePresentTimes = [];
Module.veldranePresented = () => {
  if (++Module.veldranePresents <= 1000) Module.veldranePresentTimes.push(performance.now());
};
