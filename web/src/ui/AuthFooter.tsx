import { settings } from '../settings';

const LINK = 'underline-offset-4 transition-colors hover:text-foreground hover:underline';

/** The maker's terms and privacy pages, which registration's terms box links to as well. */
export const TERMS_PATH = '/mercavo-business/terms';
export const PRIVACY_PATH = '/mercavo-business/privacy';

/** The maker's pages open outside the window: new context, no opener, no referrer. */
export function MakerLink({ path, class: look = LINK, children }: { path: string; class?: string; children: string }) {
  return (
    <a
      href={`${settings.siteOrigin}${path}`}
      target="_blank"
      rel="noopener noreferrer"
      class={look}
    >
      {children}
    </a>
  );
}

/** Footer of the sign-in, registration and password screens. */
export function AuthFooter() {
  return (
    <footer class="mt-8 space-y-1 text-center text-xs text-muted-foreground">
      <p>
        © {new Date().getFullYear()} <MakerLink path="/">Varnel Solutions</MakerLink>
      </p>
      <p>
        <MakerLink path={TERMS_PATH}>Términos</MakerLink>
        <span class="mx-2" aria-hidden="true">
          •
        </span>
        <MakerLink path={PRIVACY_PATH}>Privacidad</MakerLink>
        <span class="mx-2" aria-hidden="true">
          •
        </span>
        <MakerLink path="/mercavo-business/data-deletion">Eliminar datos</MakerLink>
      </p>
    </footer>
  );
}
