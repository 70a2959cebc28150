// Every house-ad page ends with this script. AppBridge is defined by the app's
// web view; elsewhere the page only shows.
(function () {
  function alApp(mensaje) { if (window.AppBridge) window.AppBridge.call(mensaje); }
  alApp('ua=' + navigator.userAgent);
  var descargar = document.getElementById('descargar');
  if (descargar) {
    descargar.addEventListener('click', function (e) {
      e.preventDefault();
      alApp('click=' + document.body.getAttribute('data-kind'));
    });
  }
})();
