import { NOT_FOUND_STYLE } from './notFoundStyle.js';

/** The built-in not-found screen, shown when in-app navigation reaches a path without a route. */
export function NotFoundPage() {
  return (
    <div class="mv-404">
      <style>{NOT_FOUND_STYLE}</style>
      <div>
        <h1 class="mv-404-h1">404</h1>
        <div class="mv-404-text">
          <h2>This page could not be found.</h2>
        </div>
      </div>
    </div>
  );
}
